#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Ids.h"
#include "platform/core/World.h"

namespace plat {

class AudioClip;

// One sound that was started, as the audio system saw it. Times are the
// world's unscaled time (sound runs on real time, also while the game is paused).
struct PlayRecord {
  enum class End { Playing, Ended, Stopped };
  std::string clip;  // the clip's name; "" for a clip of none
  ObjectId object;
  bool loop = false;
  bool playable = false;  // false: none or broken, so it ended at once
  float volume = 0;       // when it started
  float lastVolume = 0;   // latest applied while it played
  std::uint64_t startFrame = 0;
  double startTime = 0;
  End end = End::Playing;
  std::uint64_t stopFrame = 0;
  double stopTime = -1;
};

struct AudioOptions {
  enum class Output {
    Null,    // never touches a device (tests, headless runs)
    Device,  // the default device; falls back to the null output without one
  };
  Output output = Output::Null;
  // Keep a PlayRecord per started sound (for checking what played).
  bool record = true;
  // While on the null output for want of a device: seconds before the first
  // look for one; each look that finds none doubles the wait, up to the most.
  float probeSeconds = 3.0f;
  float maxProbeSeconds = 60.0f;
  // With the null output: mix what a device would play into this WAV file.
  std::string recordWav;
  // Opens the real device; returns null and sets error when there is none.
  // Defaults to SdlAudioOutput::open.
  std::function<std::unique_ptr<AudioOutput>(Mixer&, std::string& error)> openDevice;
};

// The audio facility of a world: the mixer, the output it plays on, and the
// record of what played. Registers itself as the world's service and system
// and removes itself when destroyed; it must die before its world.
// Frame work (beforeFrame): the null output advances by the frame's unscaled
// time, a lost device is replaced, ended sounds are noted.
class AudioSystem : public WorldSystem {
 public:
  explicit AudioSystem(World& world, AudioOptions options = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* of(const World& world) { return world.service<AudioSystem>(); }

  Mixer& mixer() { return mixer_; }
  // Silences all output while everything keeps moving (window minimised).
  void setSuspended(bool suspended);
  bool suspended() const { return suspended_; }

  bool onDevice() const { return !output_->isNull(); }
  const std::string& outputName() const { return output_->name(); }

  // --- what played
  const std::vector<PlayRecord>& plays() const { return plays_; }
  std::size_t playCount(std::string_view clip) const;
  // The latest record of the clip, or none.
  const PlayRecord* lastPlay(std::string_view clip) const;
  void clearPlays();

  void beforeFrame(World& world) override;

  // --- for AudioSource (record ids: -1 is none)
  // Distinguishes systems over a process, so a source notices a replaced one.
  std::uint32_t serial() const { return serial_; }
  int beginRecord(const AudioClip* clip, ObjectId object, float volume, bool loop, VoiceId voice);
  void endRecord(int record, PlayRecord::End how);
  void noteVolume(int record, float volume);
  // Takes over a source's voice to fade it out; the clip is held until the
  // voice has ended, then both are let go.
  void fadeAndRelease(VoiceId voice, std::shared_ptr<const AudioClip> clip, double seconds);

 private:
  void useNull();
  bool tryDevice(bool logFailure);
  void checkOutput(float unscaledDt);
  void noteEnds();
  PlayRecord* recordById(int id);

  World& world_;
  AudioOptions options_;
  Mixer mixer_;
  std::unique_ptr<AudioOutput> output_;  // after mixer_: closed before it
  bool suspended_ = false;
  float sinceProbe_ = 0;
  float probeWait_ = 0;
  std::uint32_t serial_;

  struct Open {
    int record;
    VoiceId voice;
    std::uint32_t ends;
  };
  std::vector<PlayRecord> plays_;
  std::vector<Open> open_;
  struct Fading {
    VoiceId voice;
    std::shared_ptr<const AudioClip> clip;
  };
  std::vector<Fading> fading_;
  void releaseFaded();
  // Record ids handed to sources are base_ + index, so ids taken before
  // clearPlays() never touch later records.
  int base_ = 0;
};

}  // namespace plat
