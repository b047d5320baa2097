#pragma once
#include <string>

#include "app/audio/AudioClip.h"

namespace Nuvra::Module::Core {

// Short forms of the sound manager's play requests, on a clip. Each returns
// the sound's index, or -1 when sound is not playable.
//
// A track name given as a string literal must not be taken for the bool of
// the looping forms, hence the const char* overloads.
struct SoundExtensionMethod {
  static int PlaySound(const AudioClip& clip);
  static int PlaySound(const AudioClip& clip, float volumeMultiplier);
  static int PlaySound(const AudioClip& clip, const std::string& trackName);
  static int PlaySound(const AudioClip& clip, const char* trackName);
  static int PlaySound(const AudioClip& clip, bool isLoop);
  static int PlaySound(const AudioClip& clip, float volumeMultiplier, const std::string& trackName);
  static int PlaySound(const AudioClip& clip, float volumeMultiplier, const char* trackName);
  static int PlaySound(const AudioClip& clip, float volumeMultiplier, bool isLoop);
  static int PlaySound(const AudioClip& clip, float volumeMultiplier, bool isLoop, float startTime,
                       const std::string& trackName);

  static int AppendSound(const AudioClip& clip);
  static int AppendSound(const AudioClip& clip, float volumeMultiplier);
  static int AppendSound(const AudioClip& clip, const std::string& trackName);
  static int AppendSound(const AudioClip& clip, const char* trackName);
  static int AppendSound(const AudioClip& clip, bool isLoop);
  static int AppendSound(const AudioClip& clip, float volumeMultiplier, const std::string& trackName);
  static int AppendSound(const AudioClip& clip, float volumeMultiplier, const char* trackName);
  static int AppendSound(const AudioClip& clip, float volumeMultiplier, bool isLoop);
  static int AppendSound(const AudioClip& clip, float volumeMultiplier, bool isLoop, float startTime,
                         const std::string& trackName);

  static void PlayBGM(const AudioClip& clip);
};

}  // namespace Nuvra::Module::Core
