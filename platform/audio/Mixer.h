#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

namespace plat {

class AudioClip;

// A voice slot of the mixer; generation-checked like object handles.
struct VoiceId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  constexpr bool isNone() const { return generation == 0; }
  constexpr bool operator==(const VoiceId&) const = default;
};

// Which group a voice mixes in: music ducks while speech plays.
enum class AudioBus : std::uint8_t { Effect, Music, Speech };

// What the main thread reads back of a voice.
struct VoiceState {
  bool playing = false;  // started and not at its end; true while paused too
  bool paused = false;
  double seconds = 0;    // playback position in clip seconds
  std::uint32_t ends = 0;  // bumped each time a non-looping voice reached its end
};

// Sums voices into stereo float frames at one output rate, ducks the music bus
// under speech and runs the sum through a limiter, so the output never clips. The output side
// (mix/advance) runs on the audio device's thread or, for the null device, on
// the main thread; every call takes the one lock, so the main thread's calls
// are short and allocate nothing once the voice table is warm.
//
// The mixer never owns clips: a voice's clip must stay alive until the voice
// is given another clip or released (the source holding the clip does this).
class Mixer {
 public:
  static constexpr int kDefaultRate = 48000;
  explicit Mixer(int outputRate = kDefaultRate, std::size_t reserveVoices = 256);

  // --- main thread
  VoiceId acquire();
  void release(VoiceId v);
  // Stops the voice and rewinds it.
  void setClip(VoiceId v, const AudioClip* clip);
  // Starts at the given clip position (seconds; wrapped when looping).
  // A voice without a playable clip ends at once (its end count goes up).
  void play(VoiceId v, double seconds);
  void stop(VoiceId v);
  void setPaused(VoiceId v, bool paused);
  void setVolume(VoiceId v, float volume);
  void setLoop(VoiceId v, bool loop);
  void setPosition(VoiceId v, double seconds);
  // Playback speed and pitch together (1 = as recorded), clamped to 0.25..4.
  void setPitch(VoiceId v, float pitch);
  void setBus(VoiceId v, AudioBus bus);
  // Fades a playing voice to silence over seconds of output, then ends it
  // (its end count goes up). A paused or stopped voice ends at once.
  void fadeOut(VoiceId v, double seconds);
  VoiceState state(VoiceId v) const;
  bool valid(VoiceId v) const;
  std::size_t voiceCount() const;    // acquired
  std::size_t playingCount() const;  // playing and not paused

  // Output silence while keeping every voice moving (window minimised).
  void setMuted(bool muted);
  bool muted() const;

  // --- output side
  int outputRate() const;
  void setOutputRate(int rate);
  // Writes frames of interleaved stereo float, never above kCeiling.
  void mix(float* stereo, int frames);
  // Music gain while speech plays, the limiter's ceiling.
  static constexpr float kDuckGain = 0.5f;
  static constexpr float kCeiling = 0.89f;  // -1 dBFS
  // Moves the voices on by frames of output without producing sound.
  void advance(int frames);

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    double pos = 0;  // in clip frames
    float volume = 1;
    float pitch = 1;
    float fade = 1;      // gain of a fade-out, down from 1
    float fadeStep = 0;  // per output frame; 0 while not fading
    AudioBus bus = AudioBus::Effect;
    bool loop = false;
    bool playing = false;
    bool paused = false;
    bool used = false;
    std::uint32_t ends = 0;
    std::uint32_t generation = 1;
  };
  Voice* find(VoiceId v);
  const Voice* find(VoiceId v) const;
  void mixVoice(Voice& v, float* out, int frames, float gain0, float gain1);
  void limit(float* out, int frames);
  void advanceVoice(Voice& v, int frames);
  void finish(Voice& v);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<std::uint32_t> free_;
  std::size_t used_ = 0;
  int rate_;
  bool muted_ = false;
  float duck_ = 1;       // music bus gain now
  float limitGain_ = 1;  // the limiter's gain now
};

}  // namespace plat
