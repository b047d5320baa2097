#pragma once
#include <vector>

#include "app/audio/AudioClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/scene/Resources.h"

namespace Nuvra::Module::Core {

using AudioClipAsset = plat::Asset<plat::AudioClip>;

// Chooses the clip an activator on the same object plays.
class AudioClipPicker : public plat::Component {
 public:
  virtual AudioClip GetAudioClip() = 0;
};

// An empty list cannot pick: one error line and a clip of none (silence)
// instead of stopping the game.
class PickAudioClipRandom : public AudioClipPicker {
 public:
  std::vector<AudioClipAsset> clips;
  AudioClip GetAudioClip() override;
};

// English clips when voices are in English (ParentSettings::VoiceLanguage) and there are any, else the Korean ones.
class PickAudioClipRandomByLanguage : public AudioClipPicker {
 public:
  std::vector<AudioClipAsset> korClips;
  std::vector<AudioClipAsset> engClips;
  AudioClip GetAudioClip() override;
};

// A plain record: default clips and English ones, chosen by language.
struct AudioBundle {
  std::vector<AudioClipAsset> defaultClips;
  std::vector<AudioClipAsset> engClips;
  AudioClip GetAudioClip() const;
  void Play() const;
};

// A random clip of the list; for an empty list one error line naming `who`
// and a clip of none.
AudioClip PickRandomClip(const std::vector<AudioClipAsset>& clips, const char* who);
// English list when voices are in English and it is not empty, else the first.
AudioClip PickClipByLanguage(const std::vector<AudioClipAsset>& korean, const std::vector<AudioClipAsset>& english,
                             const char* who);

}  // namespace Nuvra::Module::Core
