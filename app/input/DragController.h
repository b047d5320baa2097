#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "app/input/DragEventData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace plat {
class Collider;
}

namespace Nuvra::Module::Core {

// Turns the input source's press, drag and release events into item-selected
// and item-deselected events for a set of draggable colliders, and moves the
// selected item halfway towards the finger on every drag event.
class DragController : public plat::Component {
 public:
  // Paused is a value no operation enters.
  enum class EDragState : std::int32_t { Normal = 0, Dragging = 1, Paused = 2 };

  std::vector<plat::Ref<plat::Collider>> draggableItems;
  EDragState state = EDragState::Normal;
  // A tap on an item takes it up without a drag (it waits, selected); the
  // next press puts it down there, as a drop. Drags work as before.
  bool tapToPlace = false;
  // How far (world units) a finger may move for its press and release to be a tap.
  static constexpr float TAP_SLOP = 0.35f;
  std::optional<DragEventData> currentDragData;

  plat::Event<EDragState, EDragState> stateChanged;  // (old, new)
  plat::Event<const DragEventData&> itemSelected;
  // Raised only for a drag that was running.
  plat::Event<const DragEventData&> itemDeSelected;

  // The dragged collider; null when none (or gone).
  plat::Collider* currentDragItem() const;
  PointerActionPtr dragPointer() const;
  bool IsDraggable(const plat::Collider* collider) const;

  void AddDraggingItem(plat::Collider* collider);
  void AddDraggingItems(const std::vector<plat::Collider*>& colliders);
  void AddDraggingItems(const std::vector<plat::Ref<plat::Collider>>& colliders);
  void RemoveDraggingItem(plat::Collider* collider);
  void RemoveAllItems();

  // Starts a drag at once (also to put a new object straight into a finger).
  void SelectItem(plat::Collider* targetItem, const PointerActionPtr& pointer);
  // Ends the running drag and raises itemDeSelected with it; while not
  // dragging it does nothing.
  void CancelDrag();
  void ChangeState(EDragState newState);

  void OnPress(const PointerActionPtr& pointer);
  void OnDrag(const PointerActionPtr& pointer);
  void OnRelease(const PointerActionPtr& pointer);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  plat::Connection pressed_;
  plat::Connection dragged_;
  plat::Connection released_;
  std::vector<plat::Collider*> hits_;
  plat::Vec2 pressAt_{};
  bool heldByTap_ = false;  // taken up by a tap, waiting for the tap that puts it down
};

}  // namespace Nuvra::Module::Core
