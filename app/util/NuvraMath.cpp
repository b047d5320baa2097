/*
 * Converts between 2D vectors and angles in degrees, and measures angles between vectors and
 * distances to a line, from the arguments alone.
 */
#include "app/util/NuvraMath.h"

#include <algorithm>
#include <cmath>

namespace Nuvra::Module::Core {

float NuvraMath::VectorToAngle(plat::Vec2 v) {
  const float len = v.length();
  if (len == 0) return 0;  // no direction: the x axis
  const float cosA = std::clamp(v.x / len, -1.0f, 1.0f);
  const float a = std::acos(cosA) * plat::kRad2Deg;
  // acos only spans 0 to 180, so vectors below the x axis are mirrored: (0, -1) gives 90 and
  // returns 270.
  return v.y < 0 ? 360.0f - a : a;
}

plat::Vec2 NuvraMath::AngleToVector(float angle) {
  const float a = angle * 0.017453292f;
  return plat::Vec2(std::cos(a), std::sin(a)).normalized();
}

float NuvraMath::ClockwiseAngle(plat::Vec2 v1, plat::Vec2 v2) {
  return std::atan2(v1.x * v2.y - v1.y * v2.x, v1.x * v2.x + v1.y * v2.y) * 57.29578f;
}

float NuvraMath::DistancePointToLine(plat::Vec3 line, plat::Vec2 p) {
  return std::fabs(line.x * p.x + line.y * p.y + line.z) / std::sqrt(line.x * line.x + line.y * line.y);
}

}  // namespace Nuvra::Module::Core
