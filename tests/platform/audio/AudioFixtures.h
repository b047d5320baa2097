/*
 * Makes the inputs the audio tests work on: WAV files put together in memory, clips of one steady
 * value, and paths to the stored sound files. A WavLayout goes to wav() with raw sample bytes,
 * often from pcm16(), and comes back as a whole file. The layout is written as given, without
 * checks, so a test can also ask for a header no reader should accept.
 */
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "platform/audio/AudioClip.h"

namespace audiotest {

inline std::filesystem::path fixture(const std::string& file) {
  return std::filesystem::path(BRAMBLE_SOURCE_ROOT) / "tests/platform/audio/fixtures" / file;
}

struct WavLayout {
  int format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  int channels = 1;
  int rate = 8000;
  int bits = 16;
  int subFormat = 1;  // for extensible
  bool withData = true;
};

// Low byte first, as RIFF wants it. Negative values come out in two's complement: -1000 is 0xFC18
// and is written as 18 FC.
inline void put16(std::string& s, int v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A RIFF/WAVE file with the given raw sample bytes.
inline std::string wav(const WavLayout& w, const std::string& sampleBytes) {
  std::string fmt;
  put16(fmt, w.format);
  put16(fmt, w.channels);
  put32(fmt, static_cast<std::uint32_t>(w.rate));
  put32(fmt, static_cast<std::uint32_t>(w.rate * w.channels * w.bits / 8));
  put16(fmt, w.channels * w.bits / 8);
  put16(fmt, w.bits);
  if (w.format == 0xFFFE) {
    // The extension after this field is 22 bytes long: 2 for the valid bits, 4 for the speaker
    // mask, 2 for the sub-format and 14 for the fixed tail.
    put16(fmt, 22);
    put16(fmt, w.bits);
    put32(fmt, 3);
    put16(fmt, w.subFormat);
    // The explicit length is needed because the literal begins with a zero byte, where a plain C
    // string would end.
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string body = "WAVE";
  body += "fmt ";
  put32(body, static_cast<std::uint32_t>(fmt.size()));
  body += fmt;
  body += "LIST";  // a chunk readers must skip
  // The size says 3 but four bytes follow, since RIFF pads odd chunks to an even length without
  // counting the pad. A reader that skips only 3 bytes would miss the next chunk.
  put32(body, 3);
  body += std::string("abc\0", 4);
  if (w.withData) {
    body += "data";
    put32(body, static_cast<std::uint32_t>(sampleBytes.size()));
    body += sampleBytes;
  }
  std::string out = "RIFF";
  put32(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

inline std::string pcm16(const std::vector<std::int16_t>& samples) {
  std::string s;
  for (std::int16_t v : samples) put16(s, v);
  return s;
}

// A mono clip at 48000 Hz holding one value (so mixed output is easy to predict).
inline plat::ClipHandle constant(const std::string& name, float seconds, std::int16_t value, int rate = 48000) {
  // Adding a half rounds to the nearest frame, so a product a hair under 100 still gives 100
  // frames and not 99.
  auto frames = static_cast<std::size_t>(seconds * rate + 0.5f);
  return plat::AudioClip::fromSamples(name, rate, 1, std::vector<std::int16_t>(frames, value));
}

}  // namespace audiotest
