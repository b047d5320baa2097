/*
 * Keeps the settings of one sound source and passes them to a mixer voice that it takes on first
 * play. Because volume, gain, pitch, bus and loop are stored here, they can be set before a voice
 * exists and carried over when the audio system is replaced. The source also owns the clip that
 * the mixer reads through a raw pointer, so the order in which clip and voice are let go matters.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace plat {

AudioSystem* AudioSource::system() const {
  if (!World::hasCurrent()) return nullptr;
  return AudioSystem::of(world());
}

bool AudioSource::hasVoice() const {
  AudioSystem* sys = system();
  // An id from a replaced system could match an unrelated voice in the new mixer, so the serial
  // has to agree as well.
  return sys && !voice_.isNone() && serial_ == sys->serial();
}

bool AudioSource::voice() {
  AudioSystem* sys = system();
  if (!sys) return false;
  if (!voice_.isNone() && serial_ == sys->serial()) return true;
  // First use, or the system was replaced: take a voice there and carry the settings over.
  serial_ = sys->serial();
  // The old record id belongs to the system that gave it and means nothing to the new one.
  record_ = -1;
  Mixer& m = sys->mixer();
  voice_ = m.acquire();
  m.setClip(voice_, clip_.get());
  m.setVolume(voice_, volume_ * gain_);
  m.setLoop(voice_, loop_);
  m.setPitch(voice_, pitch_);
  m.setBus(voice_, bus_);
  return true;
}

void AudioSource::endRecord(bool stopped) {
  if (record_ < 0) return;
  // The record is closed only in the system that opened it; with another one in place the id is
  // just dropped.
  if (AudioSystem* sys = system(); sys && sys->serial() == serial_)
    sys->endRecord(record_, stopped ? PlayRecord::End::Stopped : PlayRecord::End::Ended);
  record_ = -1;
}

void AudioSource::setClip(ClipHandle clip) {
  if (clip == clip_) return;
  endRecord(true);
  if (hasVoice()) system()->mixer().setClip(voice_, clip.get());
  // Only now may the old clip go: the mixer no longer reads it.
  clip_ = std::move(clip);
  pendingTime_ = 0;
}

void AudioSource::play() {
  endRecord(true);
  if (!voice()) {
    pendingTime_ = 0;
    return;
  }
  AudioSystem* sys = system();
  Mixer& m = sys->mixer();
  // A paused voice still counts as playing in the mixer, so it restarts at 0 too. After
  // setTime(2.5) on a stopped source, play() starts at 2.5 and a second play() at 0.
  double from = m.state(voice_).playing ? 0.0 : pendingTime_;
  pendingTime_ = 0;
  m.play(voice_, from);
  // Comes after the mixer's play(), because beginRecord() reads the voice's state to tell a
  // running sound from one that ended at once. The volume noted leaves out the gain.
  record_ = sys->beginRecord(clip_.get(), object().id(), volume_, loop_, voice_);
}

void AudioSource::stop() {
  // The mixer's stop() does not count as an end, so noteEnds() would not notice it; the record has
  // to be closed from here.
  endRecord(true);
  pendingTime_ = 0;
  if (hasVoice()) system()->mixer().stop(voice_);
}

void AudioSource::fadeOut(float seconds) {
  endRecord(true);
  pendingTime_ = 0;
  if (!hasVoice()) return;
  AudioSystem* sys = system();
  if (!sys->mixer().state(voice_).playing) {
    sys->mixer().stop(voice_);
    return;
  }
  // The fading voice goes to the system; a later play() takes a fresh one.
  sys->fadeAndRelease(voice_, clip_, seconds);
  // Without a voice the source reads as not playing at once, while the old sound is still dying
  // away.
  voice_ = {};
}

void AudioSource::setGain(float gain) {
  gain_ = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
  if (hasVoice()) system()->mixer().setVolume(voice_, volume_ * gain_);
}

void AudioSource::setPitch(float pitch) {
  pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.25f, 4.0f) : 1.0f;
  if (hasVoice()) system()->mixer().setPitch(voice_, pitch_);
}

void AudioSource::setBus(AudioBus bus) {
  bus_ = bus;
  if (hasVoice()) system()->mixer().setBus(voice_, bus);
}

void AudioSource::pause() {
  if (hasVoice()) system()->mixer().setPaused(voice_, true);
}

void AudioSource::unpause() {
  if (hasVoice()) system()->mixer().setPaused(voice_, false);
}

bool AudioSource::isPlaying() const {
  if (!hasVoice()) return false;
  VoiceState s = system()->mixer().state(voice_);
  return s.playing && !s.paused;
}

bool AudioSource::isPaused() const {
  return hasVoice() && system()->mixer().state(voice_).paused;
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (hasVoice()) system()->mixer().setLoop(voice_, loop);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (hasVoice()) {
    // The voice gets the product, the record the plain volume: volume 0.8 with gain 0.5 mixes at
    // 0.4 and is noted as 0.8.
    system()->mixer().setVolume(voice_, volume_ * gain_);
    if (record_ >= 0) system()->noteVolume(record_, volume_);
  }
}

void AudioSource::setTime(float seconds) {
  float t = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
  if (!hasVoice()) {
    pendingTime_ = t;
    return;
  }
  Mixer& m = system()->mixer();
  if (m.state(voice_).playing) {
    m.setPosition(voice_, t);
  } else {
    // Held until play(): a stopped voice always rewinds to 0.
    pendingTime_ = t;
  }
}

float AudioSource::time() const {
  if (!hasVoice()) return pendingTime_;
  VoiceState s = system()->mixer().state(voice_);
  return s.playing ? static_cast<float>(s.seconds) : pendingTime_;
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
  endRecord(true);
  if (hasVoice()) {
    AudioSystem* sys = system();
    // A sounding voice is handed over together with a share of the clip, which keeps the samples
    // alive after this source is gone. A paused or stopped one makes no sound, so it is released
    // directly.
    if (sys->mixer().state(voice_).playing && !sys->mixer().state(voice_).paused)
      sys->fadeAndRelease(voice_, clip_, kStopFadeSeconds);
    else
      sys->mixer().release(voice_);
  }
  voice_ = {};
}

}  // namespace plat
