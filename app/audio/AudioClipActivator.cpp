/*
 * Turns an activator's stored settings into sound manager requests. Music goes to PlayBGM without
 * volume, loop or track; other sounds go through PlaySound, and only a looping one leaves its
 * index behind for StopClip.
 */
#include "app/audio/AudioClipActivator.h"

#include "app/audio/AudioClipPicker.h"
#include "app/audio/SoundManager.h"

namespace Nuvra::Module::Core {

AudioClip AudioClipActivator::GetClip() const {
  if (AudioClipPicker* picker = clipPicker.get()) return picker->GetAudioClip();
  return clip.shared();
}

void AudioClipActivator::PlayClip() { PlayClip(GetClip()); }

void AudioClipActivator::PlayClip(const AudioClip& c) {
  SoundManager* sm = SoundManager::Instance();
  if (clipData.type == EAudioClipType::Music) {
    sm->PlayBGM(c);
    return;
  }
  // The track counts as busy while it holds entries, waiting or playing; an unnamed sound is not
  // held back.
  if (!clipData.trackName.empty() && clipData.dontPlaySameTrack) {
    if (AudioTrack* track = sm->GetTrackByNameOrNull(clipData.trackName))
      if (track->AudioCount() > 0) return;
  }
  const int index = sm->PlaySound(c, clipData.volume, clipData.loop, 0, clipData.trackName);
  if (clipData.loop) loopSoundClipIndex = index;
}

void AudioClipActivator::AppendClip() {
  SoundManager::Instance()->AppendSound(GetClip(), clipData.volume, clipData.loop, 0, clipData.trackName);
}

void AudioClipActivator::StopClip() {
  if (loopSoundClipIndex < 0) return;
  SoundManager::Instance()->StopSoundByIndex(loopSoundClipIndex);
  // Forgetting the index makes a second StopClip do nothing.
  loopSoundClipIndex = -1;
}

}  // namespace Nuvra::Module::Core
