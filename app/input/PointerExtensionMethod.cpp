/*
 * Turns a live pointer record into what the scene and the UI understand: a world position with a
 * ray, a UI id, or the collider on top. WrapPointer takes a snapshot that GetTopColliderOrNull
 * then casts from, while IsOverUI works on the raw record.
 */
#include "app/input/PointerExtensionMethod.h"

#include <stdexcept>

#include "app/util/Util.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIEventSystem.h"

namespace Nuvra::Module::Core {

// A null pointer, no world or no main camera each return early with hasCamera still false, which
// callers must test before using worldPosition.
UIPointer PointerExtensionMethod::WrapPointer(const PointerActionPtr& pointer) {
  UIPointer wrapped;
  wrapped.pointer = pointer;
  if (!pointer || !plat::World::hasCurrent()) return wrapped;
  plat::Camera* camera = plat::Camera::main();
  if (!camera) return wrapped;
  const plat::Vec3 world = camera->screenToWorld(pointer->position);
  wrapped.hasCamera = true;
  wrapped.worldPosition = world.xy();
  wrapped.ray.origin = {world.x, world.y, camera->object().position().z};
  wrapped.ray.direction = {0, 0, 1};
  return wrapped;
}

int PointerExtensionMethod::UIPointerId(const PointerActionPtr& pointer) {
  if (pointer) {
    switch (pointer->kind) {
      case plat::PointerKind::Touch:
        return pointer->id;
      case plat::PointerKind::MouseButton:
        // Button 0 gives -1, the same id as the bare cursor, and button 1 gives -2.
        return -1 - pointer->id;
      case plat::PointerKind::MouseCursor:
        return -1;
    }
  }
  throw std::invalid_argument("pointer: the pointer is neither a touch nor a mouse cursor");
}

bool PointerExtensionMethod::IsOverUI(const PointerActionPtr& pointer) {
  // The id is worked out before the world check, so a null pointer throws even when no world
  // exists.
  const int id = UIPointerId(pointer);
  if (!plat::World::hasCurrent()) return false;
  auto* ui = plat::World::current().service<plat::UIEventSystem>();
  return ui && ui->isPointerOverUI(id);
}

plat::Collider* PointerExtensionMethod::GetTopColliderOrNull(const UIPointer& pointer) {
  const auto& hits = pointer.RaycastHits();
  if (hits.empty()) return nullptr;
  std::vector<plat::Collider*> colliders;
  colliders.reserve(hits.size());
  for (const plat::RayHit& h : hits) colliders.push_back(h.collider);
  return Util::GetTopCollider(colliders, {pointer.worldPosition.x, pointer.worldPosition.y, 0});
}

}  // namespace Nuvra::Module::Core
