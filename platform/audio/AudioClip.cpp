/*
 * Turns WAV or Ogg Vorbis bytes into interleaved 16-bit samples and wraps them in a clip. Reading
 * a file loads it whole, the first four bytes choose the decoder, and the decoder returns a Pcm
 * whose samples are moved into the clip. Decoding failures leave through fail() as an exception;
 * the forgiving entry points catch it, log it and return a clip marked broken instead.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace plat {

namespace {

// Rates outside this range are not audio a player could mean.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

// Built byte by byte, so the result doesn't depend on the host's byte order: 0x44 0xAC gives
// 0xAC44, 44100.
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const unsigned char* p) {
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would shift
  // into the sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

[[noreturn]] void fail(const std::string& name, const std::string& why) {
  throw AudioDecodeError("cannot decode sound '" + name + "': " + why);
}

// What both decoders hand to decode(). Samples are interleaved, so their number is frames ×
// channels.
struct Pcm {
  int rate = 0;
  int channels = 0;  // 1 or 2 after keepTwo
  std::vector<std::int16_t> samples;
};

// Reads one sample of the given encoding as 16-bit.
std::int16_t readSample(const unsigned char* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    if (bits == 64) {
      double d;
      std::memcpy(&d, p, 8);
      f = static_cast<float>(d);
    } else {
      std::memcpy(&f, p, 4);
    }
    // Must come before the clamp, which lets NaN through to lround, where the result is
    // unspecified.
    if (!(f == f)) f = 0;  // NaN
    f = std::clamp(f, -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
    return static_cast<std::int16_t>(std::lround(f * 32767.0f));
  }
  switch (bits) {
    // 8-bit WAV samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255 becomes
    // 32512.
    case 8: return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) << 8);
    case 16: return static_cast<std::int16_t>(le16(p));
    // Keeps the two high bytes and drops the low one without rounding: 0x123456 becomes 0x1234.
    case 24: return static_cast<std::int16_t>(le16(p + 1));
    default: return static_cast<std::int16_t>(le16(p + 2));  // 32
  }
}

// Walks the chunks up to the first "data", skipping unknown ones, then checks the format before
// any sample is read. The format chunk has to precede the data, because the walk stops there.
Pcm decodeWav(const unsigned char* d, std::size_t n, const std::string& name) {
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) fail(name, "not a RIFF/WAVE file");
  bool haveFmt = false;
  int format = 0, channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  const unsigned char* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t at = 12;
  while (at + 8 <= n) {
    const unsigned char* chunk = d + at;
    std::size_t size = le32(chunk + 4);
    // Can't wrap below zero, since the loop condition guarantees at + 8 <= n.
    std::size_t avail = n - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > avail) fail(name, "broken format chunk");
      format = le16(chunk + 8);
      channels = le16(chunk + 10);
      rate = le32(chunk + 12);
      blockAlign = le16(chunk + 20);
      bits = le16(chunk + 22);
      // The extensible format keeps its real encoding in the sub-format field, 24 bytes into the
      // chunk body.
      if (format == 0xFFFE) {
        if (size < 40) fail(name, "broken extensible format chunk");
        format = le16(chunk + 8 + 24);  // first two bytes of the sub-format GUID
      }
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Streamed writers leave the size open or too large: take what is there.
      data = chunk + 8;
      dataSize = std::min(size, avail);
      break;
    }
    // A cut-off chunk ends the walk; the checks below decide whether enough was found.
    if (size > avail) break;
    // RIFF pads chunks to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);
  }
  if (!haveFmt) fail(name, "no format chunk");
  if (!data) fail(name, "no data chunk");
  const bool isFloat = format == 3;
  if (format != 1 && format != 3) fail(name, "unsupported encoding " + std::to_string(format));
  if (channels < 1 || channels > 32) fail(name, "bad channel count " + std::to_string(channels));
  if (rate < kMinRate || rate > kMaxRate) fail(name, "bad sample rate " + std::to_string(rate));
  bool bitsOk = isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!bitsOk) fail(name, "unsupported sample size " + std::to_string(bits));
  const int bytes = bits / 8;
  // With the checks above, this also makes blockAlign nonzero for the division below. 16-bit
  // stereo needs 2 × 2 = 4.
  if (blockAlign != bytes * channels) fail(name, "inconsistent block size");
  // Rounds down, dropping a partial last frame: 10 bytes at 4 per frame give 2 frames.
  std::size_t frames = dataSize / static_cast<std::size_t>(blockAlign);
  Pcm out;
  out.rate = static_cast<int>(rate);
  out.channels = channels == 1 ? 1 : 2;
  out.samples.resize(frames * out.channels);
  for (std::size_t f = 0; f < frames; ++f) {
    // Steps by the source's full frame, so channels past the second are skipped.
    const unsigned char* p = data + f * blockAlign;
    for (int c = 0; c < out.channels; ++c) out.samples[f * out.channels + c] = readSample(p + c * bytes, bits, isFloat);
  }
  return out;
}

Pcm decodeOgg(const unsigned char* d, std::size_t n, const std::string& name) {
  // The decoder takes its length as an int.
  if (n > static_cast<std::size_t>(INT32_MAX)) fail(name, "file too large");
  int channels = 0, rate = 0;
  short* output = nullptr;
  int frames = stb_vorbis_decode_memory(d, static_cast<int>(n), &channels, &rate, &output);
  // Owns the decoder's malloc'd buffer before the checks, so a throwing fail() still frees it.
  std::unique_ptr<short, void (*)(void*)> hold(output, std::free);
  if (frames < 0 || !output) fail(name, "broken Ogg Vorbis stream");
  if (channels < 1 || rate < kMinRate || rate > kMaxRate) fail(name, "bad Ogg Vorbis stream header");
  Pcm out;
  out.rate = rate;
  out.channels = channels == 1 ? 1 : 2;
  out.samples.resize(static_cast<std::size_t>(frames) * out.channels);
  // The two strides differ when channels are dropped: in a 6-channel source, frame 2 is read from
  // index 12 and written at index 4.
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < out.channels; ++c)
      out.samples[static_cast<std::size_t>(f) * out.channels + c] = output[static_cast<std::size_t>(f) * channels + c];
  return out;
}

std::string readAll(const std::filesystem::path& path, const std::string& name) {
  // Binary mode keeps Windows from translating line endings inside the sound data.
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(name, "cannot open " + path.string());
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) fail(name, "cannot read " + path.string());
  return bytes;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::decode(const void* bytes, std::size_t size, std::string name) {
  const auto* d = static_cast<const unsigned char*>(bytes);
  // Four bytes are the least the signature comparisons below read.
  if (!d || size < 4) fail(name, "too short");
  Pcm pcm;
  if (std::memcmp(d, "RIFF", 4) == 0) pcm = decodeWav(d, size, name);
  else if (std::memcmp(d, "OggS", 4) == 0) pcm = decodeOgg(d, size, name);
  else fail(name, "neither WAV nor Ogg Vorbis");
  // The constructor is private, so std::make_shared can't reach it.
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->rate_ = pcm.rate;
  clip->channels_ = pcm.channels;
  clip->samples_ = std::move(pcm.samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::decodeFile(const std::filesystem::path& path, std::string name) {
  // An unnamed clip takes the file name without folder or extension: "sounds/click.ogg" becomes
  // "click".
  if (name.empty()) name = path.stem().string();
  std::string bytes = readAll(path, name);
  return decode(bytes.data(), bytes.size(), std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& path, std::string name) {
  if (name.empty()) name = path.stem().string();
  try {
    // Passes a copy of the name, as the broken clip below still needs it after a throw.
    return decodeFile(path, name);
  } catch (const std::exception& e) {
    Log::error(e.what());
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  // Rate and channels stay 0, which frameCount() and length() answer with 0 instead of dividing.
  clip->broken_ = true;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromBytes(const void* bytes, std::size_t size, std::string name) {
  try {
    // The name is copied here, not moved, for the same reason as in load().
    return decode(bytes, size, name);
  } catch (const std::exception& e) {
    Log::error(e.what());
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->broken_ = true;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> interleaved) {
  // Comes first because the whole-frames check divides by channels. These checks throw
  // std::invalid_argument, not AudioDecodeError.
  if (channels != 1 && channels != 2) throw std::invalid_argument("audio clip channels must be 1 or 2");
  if (sampleRate < kMinRate || sampleRate > kMaxRate) throw std::invalid_argument("audio clip sample rate out of range");
  if (interleaved.size() % channels != 0) throw std::invalid_argument("audio clip samples not whole frames");
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->rate_ = sampleRate;
  clip->channels_ = channels;
  clip->samples_ = std::move(interleaved);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::silence(std::string name, float seconds, int sampleRate) {
  // Rounds to the nearest frame, and a negative length counts as 0: 0.5 s at 48000 gives 24000
  // frames.
  auto frames = static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate) + 0.5f);
  return fromSamples(std::move(name), sampleRate, 1, std::vector<std::int16_t>(frames, 0));
}

const std::vector<std::string>& AudioClip::extensions() {
  // Built once on the first call, so the returned reference stays valid for later callers.
  static const std::vector<std::string> ext{".ogg", ".wav"};
  return ext;
}

}  // namespace plat
