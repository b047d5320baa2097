/*
 * Mixes the playing voices into float stereo with pitch, looping, fades, ducking of music and a
 * limiter. Callers hold ids, and each public call looks the voice up under one mutex, because
 * mix() can run on a device's thread while the game changes settings. The private helpers expect
 * that mutex to be held already. Time moves on through mix(), which makes sound, or advance(),
 * which moves the voices without any. Clips are borrowed by raw pointer and have to live until the
 * voice gets another clip or is released.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"

namespace plat {

namespace {
bool hasSound(const AudioClip* c) { return c && c->playable(); }
}  // namespace

Mixer::Mixer(int outputRate, std::size_t reserveVoices) : rate_(outputRate > 0 ? outputRate : kDefaultRate) {
  voices_.reserve(reserveVoices);
  free_.reserve(reserveVoices);
}

// Turns an id into its slot, or null when the slot was released or reused since. The pointer is
// good only while the lock is held, as acquire() may grow the vector and move the voices.
Mixer::Voice* Mixer::find(VoiceId v) {
  if (v.isNone() || v.index >= voices_.size()) return nullptr;
  Voice& voice = voices_[v.index];
  return voice.used && voice.generation == v.generation ? &voice : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId v) const { return const_cast<Mixer*>(this)->find(v); }

VoiceId Mixer::acquire() {
  std::lock_guard lock(mutex_);
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(voices_.size());
    voices_.push_back(Voice{});
  }
  Voice& v = voices_[index];
  // The slot is reset to defaults but keeps its generation, so ids from its earlier users stay
  // stale.
  std::uint32_t gen = v.generation;
  v = Voice{};
  v.generation = gen;
  v.used = true;
  ++used_;
  return VoiceId{index, gen};
}

void Mixer::release(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = find(id);
  if (!v) return;
  v->used = false;
  v->playing = false;
  v->clip = nullptr;
  // Raising the generation makes every copy of the released id invalid. When the counter wraps it
  // goes on at 1, skipping 0.
  if (++v->generation == 0) v->generation = 1;
  free_.push_back(id.index);
  --used_;
}

void Mixer::setClip(VoiceId id, const AudioClip* clip) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id)) {
    // Once this returns, no mixing is under way with the old clip, because mixing holds the same
    // lock; the caller may then free it. The voice is stopped without counting an end.
    v->clip = clip;
    v->playing = false;
    v->paused = false;
    v->pos = 0;
    v->fade = 1;
    v->fadeStep = 0;
  }
}

void Mixer::finish(Voice& v) {
  v.playing = false;
  v.paused = false;
  v.pos = 0;
  v.fade = 1;
  v.fadeStep = 0;
  // This count is how others learn that a sound ended by itself or by fading out. stop() resets
  // the same fields but leaves the count alone.
  ++v.ends;
}

void Mixer::play(VoiceId id, double seconds) {
  std::lock_guard lock(mutex_);
  Voice* v = find(id);
  if (!v) return;
  if (!hasSound(v->clip)) {
    finish(*v);
    return;
  }
  const double frames = static_cast<double>(v->clip->frameCount());
  // Positions are in frames of the clip, not of the output: 1.5 s in a 44100 Hz clip is frame
  // 66150. NaN, infinite and negative times start at 0.
  double pos = std::isfinite(seconds) && seconds > 0 ? seconds * v->clip->sampleRate() : 0.0;
  if (pos >= frames) {
    if (!v->loop) {
      finish(*v);
      return;
    }
    // A looping clip of 2 s asked to start at 5 s starts at 1 s.
    pos = std::fmod(pos, frames);
  }
  v->pos = pos;
  v->playing = true;
  v->paused = false;
  v->fade = 1;
  v->fadeStep = 0;
}

void Mixer::stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id)) {
    v->playing = false;
    v->paused = false;
    v->pos = 0;
    v->fade = 1;
    v->fadeStep = 0;
  }
}

void Mixer::setPitch(VoiceId id, float pitch) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id)) v->pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.25f, 4.0f) : 1.0f;
}

void Mixer::setBus(VoiceId id, AudioBus bus) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id)) v->bus = bus;
}

void Mixer::fadeOut(VoiceId id, double seconds) {
  std::lock_guard lock(mutex_);
  Voice* v = find(id);
  if (!v || !v->playing) return;
  // A paused voice is skipped when mixing, so its fade would not move and it would hold its clip
  // until resumed; it is ended here instead.
  if (v->paused || !hasSound(v->clip) || !(seconds > 0)) {
    finish(*v);
    return;
  }
  // The share of full level lost per output frame: 0.06 s at 48000 Hz is 2880 frames, so 1/2880
  // each. A fade that is already under way goes on from its present level with the new step.
  v->fadeStep = static_cast<float>(1.0 / (seconds * rate_));
}

void Mixer::setPaused(VoiceId id, bool paused) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id))
    if (v->playing) v->paused = paused;
}

void Mixer::setVolume(VoiceId id, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id)) v->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void Mixer::setLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id)) v->loop = loop;
}

void Mixer::setPosition(VoiceId id, double seconds) {
  std::lock_guard lock(mutex_);
  Voice* v = find(id);
  if (!v || !hasSound(v->clip)) return;
  const double frames = static_cast<double>(v->clip->frameCount());
  double pos = std::isfinite(seconds) && seconds > 0 ? seconds * v->clip->sampleRate() : 0.0;
  if (pos >= frames) {
    if (v->loop) {
      pos = std::fmod(pos, frames);
    } else {
      // Seeking past the end of a playing sound that does not loop counts as reaching its end.
      if (v->playing) finish(*v);
      else v->pos = 0;
      return;
    }
  }
  v->pos = pos;
}

VoiceState Mixer::state(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(id);
  if (!v) return {};
  VoiceState s;
  s.playing = v->playing;
  s.paused = v->paused;
  s.ends = v->ends;
  s.seconds = v->clip && v->clip->sampleRate() > 0 ? v->pos / v->clip->sampleRate() : 0.0;
  return s;
}

bool Mixer::valid(VoiceId id) const {
  std::lock_guard lock(mutex_);
  return find(id) != nullptr;
}

std::size_t Mixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return used_;
}

std::size_t Mixer::playingCount() const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const Voice& v : voices_) n += v.used && v.playing && !v.paused;
  return n;
}

void Mixer::setMuted(bool muted) {
  std::lock_guard lock(mutex_);
  muted_ = muted;
}

bool Mixer::muted() const {
  std::lock_guard lock(mutex_);
  return muted_;
}

int Mixer::outputRate() const {
  std::lock_guard lock(mutex_);
  return rate_;
}

void Mixer::setOutputRate(int rate) {
  std::lock_guard lock(mutex_);
  if (rate > 0) rate_ = rate;
}

// Adds one voice to the buffer, starting from what earlier voices left there. The clip is used
// unchecked, so callers pass only voices for which hasSound() holds.
void Mixer::mixVoice(Voice& v, float* out, int frames, float gain0, float gain1) {
  const AudioClip& c = *v.clip;
  const std::int16_t* s = c.samples();
  const std::size_t count = c.frameCount();
  const double end = static_cast<double>(count);
  // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output moves by 0.5 at pitch 1 and
  // by 1 at pitch 2.
  const double step = static_cast<double>(c.sampleRate()) / rate_ * v.pitch;
  const float scale = v.volume / 32768.0f;
  // The bus gain moves in a straight line over the buffer: no steps to hear.
  const float busStep = frames > 0 ? (gain1 - gain0) / static_cast<float>(frames) : 0.0f;
  const bool stereo = c.channels() == 2;
  double pos = v.pos;
  for (int i = 0; i < frames; ++i) {
    auto i0 = static_cast<std::size_t>(pos);
    std::size_t i1 = i0 + 1;
    // The last frame blends into the first when looping, which keeps the seam smooth; otherwise it
    // blends with itself, so nothing is read past the end.
    if (i1 >= count) i1 = v.loop ? 0 : i0;
    // How far the position lies between the two frames: at 10.25 the result is three quarters of
    // frame 10 and one quarter of frame 11.
    const float t = static_cast<float>(pos - static_cast<double>(i0));
    float l, r;
    if (stereo) {
      l = s[2 * i0] + (s[2 * i1] - s[2 * i0]) * t;
      r = s[2 * i0 + 1] + (s[2 * i1 + 1] - s[2 * i0 + 1]) * t;
    } else {
      l = r = s[i0] + (s[i1] - s[i0]) * t;
    }
    const float gain = scale * (gain0 + busStep * static_cast<float>(i)) * v.fade;
    out[2 * i] += l * gain;
    out[2 * i + 1] += r * gain;
    if (v.fadeStep > 0) {
      v.fade -= v.fadeStep;
      if (v.fade <= 0) {
        finish(v);
        // Returning here skips the store of pos at the bottom, which would undo the rewind made by
        // finish().
        return;
      }
    }
    pos += step;
    if (pos >= end) {
      if (v.loop) {
        // The remainder is kept for an even loop, and it also copes with a clip shorter than one
        // step.
        pos = std::fmod(pos, end);
      } else {
        finish(v);
        return;
      }
    }
  }
  v.pos = pos;
}

void Mixer::advanceVoice(Voice& v, int frames) {
  // Does in one go what mixVoice() does per frame, so silent voices end and loop at nearly the
  // same time. The fade is tested first and returns, so an end is counted once even when fade and
  // clip run out together.
  if (v.fadeStep > 0) {
    v.fade -= v.fadeStep * static_cast<float>(frames);
    if (v.fade <= 0) {
      finish(v);
      return;
    }
  }
  const double end = static_cast<double>(v.clip->frameCount());
  double pos = v.pos + frames * (static_cast<double>(v.clip->sampleRate()) / rate_ * v.pitch);
  if (pos >= end) {
    if (!v.loop) {
      finish(v);
      return;
    }
    pos = std::fmod(pos, end);
  }
  v.pos = pos;
}

void Mixer::mix(float* stereo, int frames) {
  frames = std::max(frames, 0);
  std::memset(stereo, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
  std::lock_guard lock(mutex_);
  bool speech = false;
  for (const Voice& v : voices_)
    speech = speech || (v.used && v.playing && !v.paused && v.bus == AudioBus::Speech && hasSound(v.clip));
  // The music bus follows speech down quickly and comes back up slowly.
  const float target = speech ? kDuckGain : 1.0f;
  const double tau = speech ? 0.12 : 0.6;
  const float duck0 = duck_;
  // The exponent depends on the buffer's length, so the speed of ducking is the same for small and
  // large buffers. During speech at 48000 Hz, 1024 frames give exp(-1024 / 5760), about 0.84, so
  // the gain covers some 16% of the way left to its target.
  duck_ = static_cast<float>(target + (duck0 - target) * std::exp(-frames / (tau * rate_)));
  for (Voice& v : voices_) {
    if (!v.used || !v.playing || v.paused || !hasSound(v.clip)) continue;
    // The buffer was zeroed above, so muted voices keep their timing and the output is silence.
    if (muted_) advanceVoice(v, frames);
    else if (v.bus == AudioBus::Music) mixVoice(v, stereo, frames, duck0, duck_);
    else mixVoice(v, stereo, frames, 1.0f, 1.0f);
  }
  if (muted_) return;
  limit(stereo, frames);
}

// Gain riding on the louder channel: it drops at once to keep every sample at
// or under the ceiling and recovers over about 150 ms, so a sum of many sounds
// is turned down instead of squared off.
void Mixer::limit(float* out, int frames) {
  // The part of the gap to full gain that closes per frame. At 48000 Hz it is about 1/7200, so
  // some 63% of the gap is gone after 7200 frames.
  const float recover = 1.0f - std::exp(-1.0f / (0.15f * static_cast<float>(rate_)));
  float g = limitGain_;
  for (int i = 0; i < frames; ++i) {
    const float peak = std::max(std::fabs(out[2 * i]), std::fabs(out[2 * i + 1]));
    // NaN never gets here: volumes are finite and clips are integers.
    const float want = peak > kCeiling ? kCeiling / peak : 1.0f;
    if (want < g) g = want;
    // Both channels get the same gain, which keeps the balance between left and right. It is
    // lowered before it is applied, so the loud frame itself is already held down.
    out[2 * i] *= g;
    out[2 * i + 1] *= g;
    g += (1.0f - g) * recover;
  }
  // Carried into the next buffer, so the recovery does not jump at the border between two.
  limitGain_ = g;
}

void Mixer::advance(int frames) {
  // Ducking and limiter gains stay as they are here, since no samples are made for them to act on.
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.used && v.playing && !v.paused && hasSound(v.clip)) advanceVoice(v, frames);
}

}  // namespace plat
