/*
 * Lets a pointer pick up, move and drop the colliders listed in draggableItems. While enabled,
 * pointer events reach OnPress, OnDrag and OnRelease. A press on a listed collider goes to
 * SelectItem, which fills currentDragData; CancelDrag empties it, for a drop as well as for a
 * cancel. With tapToPlace, heldByTap_ keeps an item selected between two taps, and drag and
 * release events are ignored until the second press. A state change is announced before the item
 * event that belongs to it.
 */
#include "app/input/DragController.h"

#include <algorithm>

#include "app/util/Util.h"
#include "app/input/PointerExtensionMethod.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace Nuvra::Module::Core {

plat::Collider* DragController::currentDragItem() const {
  return currentDragData ? currentDragData->dragObj.get() : nullptr;
}

PointerActionPtr DragController::dragPointer() const {
  return currentDragData ? currentDragData->dragPointer : nullptr;
}

bool DragController::IsDraggable(const plat::Collider* collider) const {
  if (!collider) return false;
  const plat::Ref<plat::Collider> ref(collider);
  return std::find(draggableItems.begin(), draggableItems.end(), ref) != draggableItems.end();
}

// Duplicates are not filtered: adding a collider twice stores two entries, and RemoveDraggingItem
// erases both.
void DragController::AddDraggingItem(plat::Collider* collider) { draggableItems.emplace_back(collider); }

void DragController::AddDraggingItems(const std::vector<plat::Collider*>& colliders) {
  for (plat::Collider* c : colliders) draggableItems.emplace_back(c);
}

void DragController::AddDraggingItems(const std::vector<plat::Ref<plat::Collider>>& colliders) {
  draggableItems.insert(draggableItems.end(), colliders.begin(), colliders.end());
}

void DragController::RemoveDraggingItem(plat::Collider* collider) {
  const plat::Ref<plat::Collider> ref(collider);
  std::erase(draggableItems, ref);
}

void DragController::RemoveAllItems() { draggableItems.clear(); }

void DragController::SelectItem(plat::Collider* targetItem, const PointerActionPtr& pointer) {
  if (!targetItem) {
    plat::Log::error("DragController.SelectItem: no item to drag");
    return;
  }
  currentDragData = DragEventData{targetItem, pointer};
  // Handlers may end the drag at once; they get their own copy.
  const DragEventData data = *currentDragData;
  ChangeState(EDragState::Dragging);
  itemSelected.raise(data);
}

void DragController::CancelDrag() {
  heldByTap_ = false;
  if (!currentDragData) return;
  const DragEventData taken = *currentDragData;
  // Cleared before any event is raised, so a listener that calls CancelDrag again finds nothing
  // left to end.
  currentDragData.reset();
  ChangeState(EDragState::Normal);
  itemDeSelected.raise(taken);
}

void DragController::ChangeState(EDragState newState) {
  // Setting the present state again raises no event.
  if (newState == state) return;
  const EDragState old = state;
  state = newState;
  stateChanged.raise(old, newState);
}

void DragController::OnPress(const PointerActionPtr& pointer) {
  if (!pointer) return;
  if (heldByTap_ && state == EDragState::Dragging && currentDragData) {
    // The second tap: the item goes where it landed and is dropped there.
    const UIPointer at = PointerExtensionMethod::WrapPointer(pointer);
    // Without a camera there is no world position to drop at, so the item stays held for a later
    // press.
    if (!at.hasCamera) return;
    if (plat::Collider* item = currentDragItem()) item->object().setPosition({at.worldPosition.x, at.worldPosition.y, 0});
    // Listeners of itemDeSelected thus get the pointer of the second tap, not the one that picked
    // the item up.
    currentDragData->dragPointer = pointer;
    CancelDrag();
    return;
  }
  // A second finger cannot take another item while one is being dragged.
  if (state != EDragState::Normal) return;
  const UIPointer wrapped = PointerExtensionMethod::WrapPointer(pointer);
  if (!wrapped.hasCamera) return;
  pressAt_ = wrapped.worldPosition;
  // The shared top-collider rule over a reserved list: a press allocates nothing once warm.
  const plat::Vec3 world{wrapped.worldPosition.x, wrapped.worldPosition.y, 0};
  hits_.clear();
  plat::Physics::of(plat::World::current()).overlapPoint(world.xy(), hits_);
  plat::Collider* target = hits_.empty() ? nullptr : Util::GetTopCollider(hits_, world);
  hits_.clear();
  // Only the top collider counts: one that is not draggable blocks a draggable one beneath it.
  if (target && IsDraggable(target)) SelectItem(target, pointer);
}

// The event's own pointer is not used; the item follows the pointer that was stored at selection.
void DragController::OnDrag(const PointerActionPtr&) {
  if (state != EDragState::Dragging || heldByTap_) return;
  plat::Collider* item = currentDragItem();
  const PointerActionPtr finger = dragPointer();
  if (!item || !finger) return;
  const UIPointer wrapped = PointerExtensionMethod::WrapPointer(finger);
  if (!wrapped.hasCamera) return;
  plat::SceneObject& obj = item->object();
  const plat::Vec3 target{wrapped.worldPosition.x, wrapped.worldPosition.y, 0};
  // Covers half of the remaining way per event: an item at x 0 with the finger at 8 goes to 4, 6,
  // then 7. Its z moves towards 0 in the same way.
  obj.setPosition(plat::lerp(obj.position(), target, 0.5f));
}

void DragController::OnRelease(const PointerActionPtr& pointer) {
  if (state != EDragState::Dragging || heldByTap_) return;
  if (tapToPlace && pointer && pointer == dragPointer()) {
    const UIPointer at = PointerExtensionMethod::WrapPointer(pointer);
    const plat::Vec2 d = at.worldPosition - pressAt_;
    // Compares squares to avoid a root; the limit is 0.1225. A move of (0.2, 0.2) gives 0.08 and
    // is a tap, while (0.3, 0.3) gives 0.18 and drops the item.
    if (at.hasCamera && d.x * d.x + d.y * d.y <= TAP_SLOP * TAP_SLOP) {
      heldByTap_ = true;  // a tap, not a drag: the item waits for where to go
      return;
    }
  }
  CancelDrag();
}

void DragController::onEnable() {
  hits_.reserve(32);
  auto& source = plat::PointerInput::instance();
  // The handlers capture this, so their connections are kept as members for onDisable to end.
  pressed_ = source.pressed.connect([this](const plat::PointerPtr& p) { OnPress(p); });
  dragged_ = source.dragged.connect([this](const plat::PointerPtr& p) { OnDrag(p); });
  released_ = source.released.connect([this](const plat::PointerPtr& p) { OnRelease(p); });
}

void DragController::onDisable() {
  pressed_.reset();
  dragged_.reset();
  released_.reset();
}

}  // namespace Nuvra::Module::Core
