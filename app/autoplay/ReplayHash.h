#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace Bramblecove::Autoplay {

// A digest of what a run did, fed frame by frame (64-bit FNV-1a): two runs that
// tap the same places at the same frames and load the same scenes at the same
// frames give the same digest, and almost surely only those.
class ReplayHash {
 public:
  void add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) byte(static_cast<unsigned char>(v >> (8 * i)));
  }
  void add(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    add(static_cast<std::uint64_t>(bits));
  }
  void add(std::string_view s) {
    add(static_cast<std::uint64_t>(s.size()));
    for (char c : s) byte(static_cast<unsigned char>(c));
  }
  // 16 lower-case hex digits.
  std::string hex() const {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h_));
    return out;
  }
  void reset() { h_ = kOffset; }

 private:
  static constexpr std::uint64_t kOffset = 14695981039346656037ull;
  void byte(unsigned char b) { h_ = (h_ ^ b) * 1099511628211ull; }
  std::uint64_t h_ = kOffset;
};

}  // namespace Bramblecove::Autoplay
