#pragma once
#include "platform/audio/AudioClip.h"

namespace Nuvra::Module::Core {

// A sound as the app passes it around: the engine's shared clip handle.
// A null handle is a clip of none; playing it is legal and ends at once.
using AudioClip = plat::ClipHandle;

}  // namespace Nuvra::Module::Core
