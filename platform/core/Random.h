#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace plat {

// The one seedable random source (xoshiro128**). Integer ranges include the
// lower and exclude the upper bound; real ranges include both bounds.
class Random {
 public:
  static void seed(std::uint64_t seed);
  static std::uint32_t next();
  // [min, max); returns min when max <= min.
  static int range(int min, int max);
  // [min, max]
  static float range(float min, float max);
  // [0, 1]
  static float value();
  // A uniform point inside the unit circle.
  static Vec2 insideUnitCircle();
};

}  // namespace plat
