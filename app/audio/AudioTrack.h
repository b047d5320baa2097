#pragma once
#include <vector>

#include "app/audio/CustomAudioSource.h"

namespace Nuvra::Module::Core {

// Sounds that play one after the other under one name: the first entry plays,
// the rest wait in order.
class AudioTrack {
 public:
  std::vector<plat::Ref<CustomAudioSource>> audios;

  int AudioCount() const { return static_cast<int>(audios.size()); }
  // Destroys what the track held; aud becomes its only entry.
  void SetAudio(CustomAudioSource* aud);
  // Waits at the end; not started here.
  void AddAudio(CustomAudioSource* aud);
  // Moves on once the first entry is neither playing nor paused.
  void Tick(float time);
  // Starts the second entry (if any), then drops and destroys the first.
  void PlayNextAudio();
  void RemoveAllAudio();
};

}  // namespace Nuvra::Module::Core
