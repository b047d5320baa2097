#pragma once
#include <string>

#include "app/audio/AudioClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/scene/Resources.h"

namespace Nuvra::Module::Core {

class AudioClipPicker;

enum class EAudioClipType : std::int32_t { Music = 0, Sound = 1 };

// How an activator plays its clip; set by the scene's author.
struct AudioClipPlayData {
  EAudioClipType type = EAudioClipType::Sound;
  float volume = 1;
  std::string trackName;
  bool loop = false;
  // Skip the play while the track still holds a sound.
  bool dontPlaySameTrack = false;
};

// A keyed sound with its play settings. The scene's AudioController finds
// activators by key for game code.
class AudioClipActivator : public plat::Component {
 public:
  std::string activatorKey;
  plat::Asset<plat::AudioClip> clip;
  // When set, replaces clip.
  plat::Ref<AudioClipPicker> clipPicker;
  AudioClipPlayData clipData;
  // -1 while no looping sound of this activator is known.
  int loopSoundClipIndex = -1;

  AudioClip GetClip() const;
  void PlayClip();
  void PlayClip(const AudioClip& clip);
  void AppendClip();
  // Only a looping sound played without a track can be stopped this way: the
  // sound manager looks among free sounds only.
  void StopClip();
};

}  // namespace Nuvra::Module::Core
