/*
 * Supplies random spawn positions, either from within a box or from a list of points. An empty
 * list yields the origin instead of failing, so the caller still gets a position.
 */
#include "app/kits/spawner/PositionGetter.h"

#include "app/util/NuvraExtensionMethod.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"

namespace Nuvra::Module::Core {

plat::Vec3 PositionGetter_RandomPointInBounds::GetPosition() {
  const plat::Vec3 lo = bounds.min(), hi = bounds.max();
  const float x = plat::Random::range(lo.x, hi.x);
  const float y = plat::Random::range(lo.y, hi.y);
  const float z = plat::Random::range(lo.z, hi.z);
  return {x, y, z};
}

// Passes centre and size, not corners: an area from (2, 1) to (6, 3) gives centre (4, 2) and size
// (4, 2). An empty area gives a default box.
Bounds3 PositionGetter_RandomPointInBounds::BoundsOf(const plat::Collider& area) {
  const plat::Rect2 r = area.bounds();
  if (r.empty()) return {};
  return {plat::Vec3(r.center(), 0), plat::Vec3(r.size(), 0)};
}

plat::Vec3 PositionGetter_RandomPoints::GetPosition() {
  if (genPositions.empty()) {
    plat::Log::error("PositionGetter_RandomPoints: no points to choose from");
    return {};
  }
  return NuvraExtensionMethod::SelectRandom(genPositions);
}

}  // namespace Nuvra::Module::Core
