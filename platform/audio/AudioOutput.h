#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class Mixer;

// Where the mixer's sound goes. The audio system owns one at a time and swaps
// it when a device goes away or turns up.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // For log lines: "null", or the device's name.
  virtual const std::string& name() const = 0;
  virtual bool isNull() const { return false; }
  // Main thread, once per frame with the real (unscaled) frame time.
  virtual void step(float unscaledDt) {}
  // True once the device stopped working (unplugged, driver gone).
  virtual bool lost() const { return false; }
};

// Plays nothing; moves the mixer's voices on in step with frame time so a
// sound lasts as long as it would on a device. Given a file, it mixes what a
// device would have played and writes it there as a 16-bit stereo WAV (the
// header is completed when the output closes).
class NullAudioOutput : public AudioOutput {
 public:
  explicit NullAudioOutput(Mixer& mixer, const std::string& recordPath = {});
  ~NullAudioOutput() override;
  const std::string& name() const override { return name_; }
  bool isNull() const override { return true; }
  void step(float unscaledDt) override;
  bool recording() const { return file_ != nullptr; }

 private:
  void finishFile();
  Mixer& mixer_;
  std::string name_ = "null";
  double carry_ = 0;  // output frames not yet whole
  std::FILE* file_ = nullptr;
  std::vector<float> mixed_;          // one block of mixed frames
  std::vector<std::int16_t> pcm_;     // the same, as written
  std::uint64_t framesWritten_ = 0;
};

// The default playback device through SDL2's audio subsystem; the mixer runs
// in SDL's callback thread. open() returns null and fills error when there is
// no device (no driver, no hardware, a failing driver).
class SdlAudioOutput : public AudioOutput {
 public:
  static std::unique_ptr<SdlAudioOutput> open(Mixer& mixer, std::string& error);
  ~SdlAudioOutput() override;
  const std::string& name() const override { return name_; }
  bool lost() const override;

 private:
  explicit SdlAudioOutput(Mixer& mixer) : mixer_(mixer) {}
  static void callback(void* self, unsigned char* stream, int len);
  Mixer& mixer_;
  std::string name_;
  unsigned device_ = 0;
};

}  // namespace plat
