#pragma once
#include <string>

#include "app/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/World.h"  // Ref<T>::get

namespace Nuvra::Module::Core {

// One playing sound of the sound manager: sits on its own scene object next
// to the engine audio source it drives, and applies the channel volume times
// its own multiplier.
class CustomAudioSource : public plat::Component {
 public:
  // Taken from the class-wide counter at creation: unique over the process.
  int Index = -1;
  // Empty for free sources.
  std::string TrackName;
  // The channel volume last applied (before the multiplier).
  float Volume = 0;
  // True between Pause and UnPause.
  bool IsPause = false;
  plat::Ref<plat::AudioSource> Aud;
  float volumeMultiplier = 1;

  void Initialize(float volumeMultiplier);
  void SetVolume(float volume);
  void Play();
  void Stop();
  void Pause();
  void UnPause();

  bool IsPlaying() const;
  bool Loop() const;
  void SetLoop(bool loop);
  float Time() const;
  void SetTime(float seconds);
  AudioClip Clip() const;
  void SetClip(AudioClip clip);

  // Silences the source now and destroys its object at the end of the frame.
  // Silences the sound (it stops playing at once and dies away over a few
  // milliseconds, so a cut-off line does not click) and destroys its object.
  static void DestroyObject(CustomAudioSource* aud);

  // The next Index handed out (0 at process start).
  static int NextIndex() { return _sndId; }
  static void ResetForTests() { _sndId = 0; }

 protected:
  void onCreate() override;

 private:
  static inline int _sndId = 0;
};

}  // namespace Nuvra::Module::Core
