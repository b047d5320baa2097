#pragma once
#include <vector>

#include "app/util/Util.h"
#include "platform/core/Math.h"

namespace Nuvra::Module::Core {

// Where a spawner puts its next copy (world position).
class PositionGetter {
 public:
  virtual ~PositionGetter() = default;
  virtual plat::Vec3 GetPosition() = 0;
};

// Always the origin.
class PositionGetter_None : public PositionGetter {
 public:
  plat::Vec3 GetPosition() override { return {}; }
};

// A uniform point in an axis-aligned box, drawn x, then y, then z.
class PositionGetter_RandomPointInBounds : public PositionGetter {
 public:
  Bounds3 bounds;
  PositionGetter_RandomPointInBounds() = default;
  explicit PositionGetter_RandomPointInBounds(const Bounds3& b) : bounds(b) {}
  void SetBounds(const Bounds3& b) { bounds = b; }
  plat::Vec3 GetPosition() override;
  // The box of a collider's present world bounds (depth 0, no depth extent).
  static Bounds3 BoundsOf(const plat::Collider& area);
};

// One of the given points, chosen uniformly.
class PositionGetter_RandomPoints : public PositionGetter {
 public:
  std::vector<plat::Vec3> genPositions;
  PositionGetter_RandomPoints() = default;
  explicit PositionGetter_RandomPoints(std::vector<plat::Vec3> points) : genPositions(std::move(points)) {}
  // Without points there is nowhere to choose: the origin, with an error line.
  plat::Vec3 GetPosition() override;
};

}  // namespace Nuvra::Module::Core
