#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Component.h"

namespace plat {

class AudioSystem;

// Plays one clip at a time on its scene object (one source per object).
// It plays through the audio system of its world; in a world without one it
// is silent and every play ends at once. A clip of none, or one whose file
// could not be decoded, also ends at once.
//
// Playing: started and not paused and not at its end. Disabling the source
// stops it; destroying it lets a playing sound fade out over
// kStopFadeSeconds, so nothing clicks.
class AudioSource : public Component {
 public:
  static constexpr float kStopFadeSeconds = 0.06f;

  void setClip(ClipHandle clip);  // stops what played
  const ClipHandle& clip() const { return clip_; }

  // From the set position (0 after a stop or an end); restarts when already playing or paused.
  void play();
  // Rewinds to 0.
  void stop();
  // Stops like stop() (not playing from this call on) but lets the sound die
  // away over seconds instead of cutting it off.
  void fadeOut(float seconds);
  void pause();
  void unpause();
  bool isPlaying() const;
  bool isPaused() const;

  void setLoop(bool loop);
  bool loop() const { return loop_; }
  // 0..1; values outside are clamped, NaN reads as 0.
  void setVolume(float volume);
  float volume() const { return volume_; }
  // Playback position in seconds.
  void setTime(float seconds);
  float time() const;
  // A second level, 0..1, multiplied into the volume as it is mixed (the
  // owner's own shaping, such as turning down a sound that repeats); volume()
  // stays what was set.
  void setGain(float gain);
  float gain() const { return gain_; }
  // Speed and pitch together (1 = as recorded), 0.25..4.
  void setPitch(float pitch);
  float pitch() const { return pitch_; }
  // The mixer's group: music ducks under speech.
  void setBus(AudioBus bus);
  AudioBus bus() const { return bus_; }
  // Length of the clip in seconds; 0 for none.
  float length() const { return clip_ ? clip_->length() : 0.0f; }

 protected:
  void onDisable() override;
  void onDestroy() override;

 private:
  AudioSystem* system() const;
  // A voice of the current audio system: hasVoice only looks, voice() takes
  // one on first play (carrying clip, volume and loop over).
  bool hasVoice() const;
  bool voice();
  void endRecord(bool stopped);

  ClipHandle clip_;
  float volume_ = 1;
  float pitch_ = 1;
  float gain_ = 1;
  AudioBus bus_ = AudioBus::Effect;
  bool loop_ = false;
  float pendingTime_ = 0;  // position while there is no voice
  VoiceId voice_;
  std::uint32_t serial_ = 0;  // of the system that gave voice_
  int record_ = -1;
};

}  // namespace plat
