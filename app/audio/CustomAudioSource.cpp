/*
 * Wraps one engine audio source and checks the reference before using it, since it can go empty
 * when the engine component is destroyed. Setters then leave the engine alone, and getters report
 * not playing, time 0 or no clip.
 */
#include "app/audio/CustomAudioSource.h"

#include "platform/core/World.h"

namespace Nuvra::Module::Core {

void CustomAudioSource::onCreate() {
  // Counting starts at 0, so -1 stays free to mean no sound.
  Index = _sndId++;
  plat::AudioSource* aud = get<plat::AudioSource>();
  // A source placed by hand without its engine source still works.
  if (!aud) aud = object().add<plat::AudioSource>();
  Aud = aud;
}

void CustomAudioSource::Initialize(float multiplier) { volumeMultiplier = multiplier; }

void CustomAudioSource::SetVolume(float volume) {
  Volume = volume;
  // Volume 0.5 with multiplier 0.8 sets the engine to 0.4, while Volume itself stays 0.5.
  if (auto* a = Aud.get()) a->setVolume(volumeMultiplier * volume);
}

void CustomAudioSource::Play() {
  if (auto* a = Aud.get()) a->play();
}

void CustomAudioSource::Stop() {
  if (auto* a = Aud.get()) a->stop();
}

void CustomAudioSource::Pause() {
  // Keeps the track and the manager from taking a paused sound for a finished one.
  IsPause = true;
  if (auto* a = Aud.get()) a->pause();
}

void CustomAudioSource::UnPause() {
  IsPause = false;
  if (auto* a = Aud.get()) a->unpause();
}

bool CustomAudioSource::IsPlaying() const {
  auto* a = Aud.get();
  return a && a->isPlaying();
}

bool CustomAudioSource::Loop() const {
  auto* a = Aud.get();
  return a && a->loop();
}

void CustomAudioSource::SetLoop(bool loop) {
  if (auto* a = Aud.get()) a->setLoop(loop);
}

float CustomAudioSource::Time() const {
  auto* a = Aud.get();
  return a ? a->time() : 0.0f;
}

void CustomAudioSource::SetTime(float seconds) {
  if (auto* a = Aud.get()) a->setTime(seconds);
}

AudioClip CustomAudioSource::Clip() const {
  auto* a = Aud.get();
  return a ? a->clip() : AudioClip{};
}

void CustomAudioSource::SetClip(AudioClip clip) {
  if (auto* a = Aud.get()) a->setClip(std::move(clip));
}

void CustomAudioSource::DestroyObject(CustomAudioSource* aud) {
  if (!aud) return;
  // The fade starts before destroy is requested, while the engine source is still reachable.
  if (auto* a = aud->Aud.get()) a->fadeOut(plat::AudioSource::kStopFadeSeconds);
  aud->world().destroy(&aud->object());
}

}  // namespace Nuvra::Module::Core
