// Brings one generated sound to its category's loudness and writes what the app
// ships: 48 kHz mono 16-bit, peaks held under a ceiling by a look-ahead limiter,
// quantised with dither from a seed of the resource name, so the same input
// gives the same bytes.
//
//   bramble-master <loudness table> <resource name> <in.wav> <out.wav>
//   bramble-master measure <file.wav>...        (prints LUFS and peak of each)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Loudness.h"

namespace {

constexpr int kRate = 48000;
// Under the shipped ceiling of -1 dBFS with room for what lossy encoding adds.
constexpr double kCeilingDb = -2.0;

struct Wav {
  int rate = 0;
  std::vector<float> mono;
};

std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// 16-bit integer or 32-bit float PCM, any channel count (mixed down to mono).
Wav readWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    throw std::runtime_error(path + ": not a WAV file");
  int format = 0, channels = 0, bits = 0;
  Wav w;
  std::size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const std::uint32_t size = le32(&b[pos + 4]);
    const unsigned char* body = &b[pos + 8];
    const std::size_t avail = std::min<std::size_t>(size, b.size() - pos - 8);
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && avail >= 16) {
      format = le16(body);
      channels = le16(body + 2);
      w.rate = static_cast<int>(le32(body + 4));
      bits = le16(body + 14);
      if (format == 0xFFFE && avail >= 26) format = le16(body + 24);
    } else if (std::memcmp(&b[pos], "data", 4) == 0) {
      if (channels <= 0) throw std::runtime_error(path + ": data before format");
      const bool f32 = format == 3 && bits == 32, i16 = format == 1 && bits == 16;
      if (!f32 && !i16) throw std::runtime_error(path + ": only 16-bit or float WAV");
      const std::size_t bytes = bits / 8, frames = avail / (bytes * channels);
      w.mono.resize(frames);
      for (std::size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (int c = 0; c < channels; ++c) {
          const unsigned char* p = body + (i * channels + c) * bytes;
          if (f32) {
            float v;
            std::memcpy(&v, p, 4);
            sum += v;
          } else {
            sum += static_cast<std::int16_t>(le16(p)) / 32768.0;
          }
        }
        w.mono[i] = static_cast<float>(sum / channels);
      }
      return w;
    }
    pos += 8 + size + (size & 1);
  }
  throw std::runtime_error(path + ": no data");
}

// Gain that keeps every sample under the ceiling: each peak's reduction is
// spread over a window before and after it, so the gain never jumps.
void limit(std::vector<float>& s, double ceiling) {
  const int w = kRate / 500;  // 2 ms
  const std::size_t n = s.size();
  std::vector<float> need(n), held(n);
  bool any = false;
  for (std::size_t i = 0; i < n; ++i) {
    const float a = std::fabs(s[i]);
    need[i] = a > ceiling ? static_cast<float>(ceiling / a) : 1.0f;
    any = any || need[i] < 1.0f;
  }
  if (!any) return;
  for (std::size_t i = 0; i < n; ++i) {
    float m = 1.0f;
    const std::size_t lo = i >= static_cast<std::size_t>(w) ? i - w : 0, hi = std::min(n - 1, i + w);
    for (std::size_t k = lo; k <= hi; ++k) m = std::min(m, need[k]);
    held[i] = m;
  }
  // A box average of width w over the held minimum stays at or under each
  // sample's own need (every value in the box comes from a window that held it).
  const int half = w / 2;
  for (std::size_t i = 0; i < n; ++i) {
    double sum = 0;
    int count = 0;
    for (int k = -half; k <= half; ++k) {
      const long j = static_cast<long>(i) + k;
      if (j < 0 || j >= static_cast<long>(n)) continue;
      sum += held[j];
      ++count;
    }
    s[i] = static_cast<float>(s[i] * std::min<double>(sum / count, need[i]));
  }
}

std::vector<float> master(const std::vector<float>& in, double target) {
  const double ceiling = std::pow(10.0, kCeilingDb / 20.0);
  double gainDb = target - bramble::loudness::integrated(in, kRate);
  std::vector<float> out;
  // Limiting takes a little loudness away; measure again and make it up.
  for (int pass = 0; pass < 4; ++pass) {
    const float g = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    out = in;
    for (float& v : out) v *= g;
    limit(out, ceiling);
    const double miss = target - bramble::loudness::integrated(out, kRate);
    if (std::fabs(miss) < 0.1) break;
    gainDb += miss;
  }
  return out;
}

bool writeWav16(const std::string& path, const std::vector<float>& s, std::uint32_t seed) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.size() * 2);
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  std::uint32_t r = seed ? seed : 1u;
  auto uniform = [&r] {
    r ^= r << 13;
    r ^= r >> 17;
    r ^= r << 5;
    return r / 4294967296.0;
  };
  for (float v : s) {
    // Triangular dither of one step, from the seeded generator.
    const double d = uniform() - uniform();
    const double q = std::round(v * 32767.0 + d);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(q, -32767.0, 32767.0))));
  }
  return static_cast<bool>(out);
}

std::uint32_t fnv1a(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc >= 3 && std::string(argv[1]) == "measure") {
      for (int i = 2; i < argc; ++i) {
        Wav w = readWav(argv[i]);
        std::printf("%8.2f LUFS %8.2f dBFS  %s\n", bramble::loudness::integrated(w.mono, w.rate),
                    bramble::loudness::peakDb(w.mono), argv[i]);
      }
      return 0;
    }
    if (argc != 5) {
      std::cerr << "usage: bramble-master <loudness table> <resource> <in.wav> <out.wav> | measure <wav>...\n";
      return 2;
    }
    const auto table = bramble::loudness::Table::read(argv[1]);
    const std::string resource = argv[2];
    const auto* row = table.find(resource);
    if (!row) throw std::runtime_error(resource + ": no loudness category in " + argv[1]);
    Wav w = readWav(argv[3]);
    if (w.rate != kRate) throw std::runtime_error(std::string(argv[3]) + ": must be 48000 Hz");
    if (w.mono.empty()) throw std::runtime_error(std::string(argv[3]) + ": no samples");
    return writeWav16(argv[4], master(w.mono, row->target), fnv1a(resource)) ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "bramble-master: " << e.what() << '\n';
    return 1;
  }
}
