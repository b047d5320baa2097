#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class AudioClip;
// Clips are shared and immutable once decoded; sources, caches and the mixer
// hold them through this handle. A null handle is "a clip of none".
using ClipHandle = std::shared_ptr<const AudioClip>;

// Thrown by the strict decoders; the message names the clip and the reason.
class AudioDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A sound decoded to 16-bit PCM, mono or stereo, at its own sample rate.
// Sources of more channels keep their first two.
class AudioClip {
 public:
  // Strict forms: throw AudioDecodeError on anything that is not a readable
  // WAV or Ogg Vorbis stream (the kind is told by content, not by name).
  static std::shared_ptr<AudioClip> decode(const void* bytes, std::size_t size, std::string name);
  static std::shared_ptr<AudioClip> decodeFile(const std::filesystem::path& path, std::string name = {});

  // Forgiving forms for callers that have no use for the reason: a file that
  // cannot be read or decoded writes one error line and yields a broken clip
  // (no samples, length 0), which plays like a clip of none.
  static std::shared_ptr<AudioClip> load(const std::filesystem::path& path, std::string name = {});
  static std::shared_ptr<AudioClip> fromBytes(const void* bytes, std::size_t size, std::string name);

  // Made in code (tests, synthesised effects). interleaved.size() must be a
  // multiple of channels (1 or 2).
  static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate, int channels,
                                                std::vector<std::int16_t> interleaved);
  // A constant tone-free clip of the given length (silence is still "playing").
  static std::shared_ptr<AudioClip> silence(std::string name, float seconds, int sampleRate = 48000);

  // File extensions the decoders read, for resource lookups.
  static const std::vector<std::string>& extensions();

  const std::string& name() const { return name_; }
  int sampleRate() const { return rate_; }
  int channels() const { return channels_; }
  std::size_t frameCount() const { return channels_ ? samples_.size() / channels_ : 0; }
  float length() const { return rate_ > 0 ? static_cast<float>(frameCount()) / rate_ : 0.0f; }
  const std::int16_t* samples() const { return samples_.data(); }
  // False for a clip whose file could not be decoded, and for an empty one.
  bool playable() const { return frameCount() > 0; }
  bool broken() const { return broken_; }

 private:
  AudioClip() = default;
  std::string name_;
  int rate_ = 0;
  int channels_ = 0;
  bool broken_ = false;
  std::vector<std::int16_t> samples_;
};

}  // namespace plat
