/*
 * Plays the sounds of one track in order, front entry first. Tick watches the front and calls
 * PlayNextAudio, which starts the successor and destroys the finished sound.
 */
#include "app/audio/AudioTrack.h"

namespace Nuvra::Module::Core {

void AudioTrack::SetAudio(CustomAudioSource* aud) {
  RemoveAllAudio();
  audios.emplace_back(aud);
}

void AudioTrack::AddAudio(CustomAudioSource* aud) { audios.emplace_back(aud); }

void AudioTrack::Tick(float) {
  if (audios.empty()) return;
  CustomAudioSource* first = audios.front().get();
  // An entry whose object went away counts as finished.
  if (!first || (!first->IsPlaying() && !first->IsPause)) PlayNextAudio();
}

void AudioTrack::PlayNextAudio() {
  if (audios.empty()) return;
  if (audios.size() >= 2)
    if (CustomAudioSource* next = audios[1].get()) next->Play();
  // Fetched before the erase, which drops the track's reference; it may be null, which
  // DestroyObject accepts.
  CustomAudioSource* first = audios.front().get();
  audios.erase(audios.begin());
  CustomAudioSource::DestroyObject(first);
}

void AudioTrack::RemoveAllAudio() {
  for (auto& ref : audios) CustomAudioSource::DestroyObject(ref.get());
  audios.clear();
}

}  // namespace Nuvra::Module::Core
