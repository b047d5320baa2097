/*
 * Every draw advances one generator state shared by the whole process, so the order of calls
 * decides the results after a given seed. The state has no lock, so calls must not overlap between
 * threads.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace plat {
namespace {
std::uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};

inline std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::seed(std::uint64_t seedValue) {
  std::uint64_t x = seedValue;
  std::uint64_t a = splitmix(x), b = splitmix(x);
  s[0] = static_cast<std::uint32_t>(a);
  s[1] = static_cast<std::uint32_t>(a >> 32);
  s[2] = static_cast<std::uint32_t>(b);
  s[3] = static_cast<std::uint32_t>(b >> 32);
  // An all-zero state would only ever produce zeros.
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

std::uint32_t Random::next() {
  const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 11);
  return result;
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Subtracted in 64 bits because max - min can exceed int. With min 3 and max 7 the span is 4,
  // and a draw of 0x80000000 scales to 2, giving 5.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>((static_cast<std::uint64_t>(next()) * span) >> 32));
}

float Random::value() { return static_cast<float>(next() / 4294967295.0); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

Vec2 Random::insideUnitCircle() {
  // The square root spreads points evenly by area; without it they would crowd the centre.
  float r = std::sqrt(value());
  float a = value() * 2.0f * kPi;
  return {r * std::cos(a), r * std::sin(a)};
}

}  // namespace plat
