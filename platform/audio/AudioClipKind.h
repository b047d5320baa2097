#pragma once

namespace plat {

// Lets Resources::load<AudioClip>("Sound/Sfx/tap") find "Sound/Sfx/tap.ogg"
// (or .wav) under the content roots and keep it cached. A missing or
// undecodable file logs one error line and loads as a clip of none (an empty
// handle), which plays and ends at once. Calling it again does nothing.
void registerAudioClipKind();

}  // namespace plat
