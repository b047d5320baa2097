/*
 * Tracks which points a drag has passed over and completes once enough are cut. onCreate equips
 * each point object with a trigger circle and a CuttingPoint; OnDrag then marks points and counts
 * them, and OnRelease wipes that progress unless the game is complete. The cuts must therefore all
 * be made before a pointer is released.
 */
#include "app/kits/teeth/Cutting.h"

#include "app/input/PointerExtensionMethod.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace Nuvra::Module::Core {

// Tests the circle's bounding box, so corners count: with radius 1 at the origin, (0.9, 0.9)
// passes.
bool Cutting::CuttingPoint::IsPassThrough(plat::Vec3 position) const {
  plat::CircleCollider* c = col.get();
  return c && c->bounds().contains({position.x, position.y});
}

void Cutting::onCreate() {
  cuttingPoints.clear();
  cuttingPoints.reserve(cuttingPointObjects.size());
  for (std::size_t i = 0; i < cuttingPointObjects.size(); ++i) {
    plat::SceneObject* o = cuttingPointObjects[i].get();
    if (!o) {
      plat::Log::error("Cutting: cutting point object " + std::to_string(i) + " is missing");
      continue;
    }
    auto* circle = o->add<plat::CircleCollider>();
    circle->setRadius(cuttingPointRadius);
    circle->setTrigger(true);
    auto* point = o->add<CuttingPoint>();
    point->col = plat::Ref<plat::CircleCollider>(circle);
    cuttingPoints.push_back(plat::Ref<CuttingPoint>(point));
  }
}

void Cutting::onEnable() {
  plat::PointerInput& in = plat::PointerInput::instance();
  pointer_ += in.dragged.connect(this, &Cutting::OnDrag);
  pointer_ += in.released.connect(this, &Cutting::OnRelease);
}

void Cutting::onDisable() { pointer_.reset(); }

void Cutting::OnDrag(const plat::PointerPtr& pointer) {
  if (isComplete_ || !pointer) return;
  const UIPointer p = PointerExtensionMethod::WrapPointer(pointer);
  if (!p.hasCamera) return;
  const plat::Vec3 at{p.worldPosition.x, p.worldPosition.y, 0};
  plat::Ref<Cutting> self(this);
  for (std::size_t i = 0; i < cuttingPoints.size(); ++i) {
    CuttingPoint* point = cuttingPoints[i].get();
    if (!point || point->isCut || !point->IsPassThrough(at)) continue;
    // Marked and counted before the event, so handlers see the new count and the point cannot
    // count twice.
    point->isCut = true;
    ++currentCutCount;
    partialComplete.raise(point);
    if (!self.get()) return;  // a handler took the game down
    if (currentCutCount >= maxCutCount()) {
      // Set before the completion events, so drags and releases from then on change nothing.
      isComplete_ = true;
      completed.raise();
      authorCompleted.invoke();
      return;
    }
  }
}

// No event tells listeners of partialComplete that their points are uncut again.
void Cutting::OnRelease(const plat::PointerPtr&) {
  if (isComplete_) return;
  currentCutCount = 0;
  for (const auto& ref : cuttingPoints)
    if (CuttingPoint* point = ref.get()) point->isCut = false;
}

}  // namespace Nuvra::Module::Core
