/*
 * Works out an object's hit rectangle in world units from its local scale, tests points against
 * it, and tweens the object so that the rectangle lands on a target. Each result is computed from
 * the current pose, so a move aims at where the destination stands when it is called.
 */
#include "app/util/VisualBounds.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Core {

plat::Vec2 VisualBounds::WorldOffset() const {
  const plat::Vec3 s = object().localScale();
  return {offset.x * s.x, offset.y * s.y};
}

plat::Vec2 VisualBounds::WorldScale() const {
  const plat::Vec3 s = object().localScale();
  return {scale.x * s.x, scale.y * s.y};
}

plat::Vec2 VisualBounds::Center() const { return object().position().xy() + WorldOffset(); }

bool VisualBounds::Contains(plat::Vec3 point) const {
  const plat::Vec2 c = Center(), s = WorldScale();
  return std::fabs(point.x - c.x) <= s.x / 2 && std::fabs(point.y - c.y) <= s.y / 2;
}

VisualBoundsExtentions::Fit VisualBoundsExtentions::FitInto(const VisualBounds& bounds,
                                                            const VisualBounds& destination) {
  const plat::Vec2 ws = bounds.WorldScale(), ds = destination.WorldScale();
  Fit f;
  // The smaller ratio keeps the whole rectangle inside: 2 x 1 into 4 x 4 gives min(2, 4) = 2.
  f.k = std::min(ds.x / ws.x, ds.y / ws.y);
  f.scale = bounds.object().localScale() * f.k;
  const plat::Vec3 pos = bounds.object().position();
  const plat::Vec2 c = bounds.Center();
  const plat::Vec2 d = destination.Center();
  // The gap between object and rectangle centre grows with the scale. With the object at x 0, its
  // centre at 1, k 2 and a target of 10, the object goes to 8.
  f.position = {d.x + (pos.x - c.x) * f.k, d.y + (pos.y - c.y) * f.k, pos.z};
  return f;
}

void VisualBoundsExtentions::MoveTo(VisualBounds& bounds, const VisualBounds& destination, float moveTime, plat::Ease ease) {
  const Fit f = FitInto(bounds, destination);
  plat::SceneObject* obj = &bounds.object();
  plat::scaleTo(obj, f.scale, moveTime);
  plat::moveTo(obj, f.position, moveTime).ease(ease);
}

void VisualBoundsExtentions::MoveTo(VisualBounds& bounds, plat::Vec2 destination, float moveTime) {
  plat::SceneObject* obj = &bounds.object();
  const plat::Vec3 pos = obj->position();
  const plat::Vec2 c = bounds.Center();
  plat::moveTo(obj, {destination.x + (pos.x - c.x), destination.y + (pos.y - c.y), pos.z}, moveTime);
}

}  // namespace Nuvra::Module::Core
