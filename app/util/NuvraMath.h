#pragma once
#include "platform/core/Math.h"

namespace Nuvra::Module::Core {

// 2D vector formulas; angles in degrees.
struct NuvraMath {
  // 0 up to 360, counter-clockwise from the x axis.
  static float VectorToAngle(plat::Vec2 v);
  static plat::Vec2 AngleToVector(float angle);
  // Signed angle from v1 to v2, in (-180, 180].
  static float ClockwiseAngle(plat::Vec2 v1, plat::Vec2 v2);
  // line = (a, b, c) of a·x + b·y + c = 0.
  static float DistancePointToLine(plat::Vec3 line, plat::Vec2 point);
};

// A remembered pose.
struct TransformData {
  plat::Vec3 position{0, 0, 0};
  plat::Vec3 rotation{0, 0, 0};  // Euler degrees; the identity is all zero
  plat::Vec3 scale{1, 1, 1};
};

}  // namespace Nuvra::Module::Core
