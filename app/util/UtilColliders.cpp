/*
 * Decides which of several overlapping colliders counts as topmost at a point. The physics world
 * lists the candidates, then one pass keeps the best so far by sorting layer, sorting order and
 * whether the point lies in the object's VisualBounds.
 */
#include <climits>

#include "app/util/Util.h"
#include "app/util/VisualBounds.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/SortingGroup.h"

namespace Nuvra::Module::Core {

void Util::collidersAt(plat::Vec3 point, std::vector<plat::Collider*>& out) {
  plat::Physics::of(plat::World::current()).overlapPoint(point.xy(), out);
}

bool Util::hasComponent(plat::Collider* c, bool (*test)(plat::SceneObject&)) { return test(c->object()); }

plat::Collider* Util::GetTopColliderOrNull(plat::Vec3 point) {
  std::vector<plat::Collider*> all;
  collidersAt(point, all);
  if (all.empty()) return nullptr;
  return GetTopCollider(all, point);
}

plat::Collider* Util::GetTopCollider(const std::vector<plat::Collider*>& colliders, plat::Vec3 point) {
  plat::Collider* best = nullptr;
  bool bestInside = false;
  long long bestLayer = LLONG_MIN, bestOrder = LLONG_MIN;
  for (plat::Collider* c : colliders) {
    if (!c) continue;
    plat::SceneObject& obj = c->object();
    // An object without a SortingGroup competes as layer 0, order 0.
    long long layer = 0, order = 0;
    if (auto* group = obj.get<plat::SortingGroup>()) {
      layer = group->sortingLayer();
      order = group->sortingOrder;
    }
    const VisualBounds* vb = obj.get<VisualBounds>();
    const bool inside = vb && vb->Contains(point);
    bool replace;
    if (!best) replace = true;
    else if (inside) replace = layer > bestLayer || !bestInside || (layer == bestLayer && order > bestOrder);
    else replace = !bestInside && (layer > bestLayer || (layer == bestLayer && order > bestOrder));
    if (replace) {
      best = c;
      bestInside = inside;
      bestLayer = layer;
      bestOrder = order;
    }
  }
  return best;
}

}  // namespace Nuvra::Module::Core
