/*
 * Passes each drag state through the reactions chosen by the item's change flags, then stores and
 * announces it. The reactions are built once, at start, and call back into SetSortingOrder or the
 * item's components.
 */
#include "app/input/DragItem.h"

#include "platform/clip/FrameClip.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderable.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/Sprite.h"

namespace Nuvra::Module::Core {

plat::Collider* DragItem::ClickRange() {
  if (!_clickRange) _clickRange = get<plat::Collider>();
  return _clickRange.get();
}

void DragItem::onStart() { BuildReactions(); }

void DragItem::BuildReactions() {
  if (built_) return;
  built_ = true;
  // The order at this moment becomes the one to return to; later outside changes are overwritten
  // at the next Normal.
  if (changeSortingOrder) changesByState.push_back(std::make_unique<ChangeDragItemOrderByState>(*this, SortingOrder(), dragOrder));
  if (changeSprite) {
    plat::Asset<plat::Picture> current;
    if (auto* sprite = get<plat::Sprite>()) current = sprite->picture();
    changesByState.push_back(std::make_unique<ChangeDragItemSpriteByState>(*this, current, dragSprite));
  }
  if (changeTransform) changesByState.push_back(std::make_unique<ChangeDragItemTransformByState>(*this, dragTransformData));
}

void DragItem::SetDragState(EDragState state) {
  const plat::Ref<DragItem> self(this);
  for (std::size_t i = 0; i < changesByState.size(); ++i) {
    changesByState[i]->Action(state);
    // A reaction may end in the item's destruction, and the list goes with it.
    if (!self) return;
  }
  // Without the transform reaction there is no flight to wait for, so the item goes straight to
  // Normal, and listeners hear only that state.
  if ((state == EDragState::DragComplete || state == EDragState::DragFail) && !changeTransform) {
    SetDragState(EDragState::Normal);
    return;
  }
  DragState = state;
  stateChanged.raise(state);
}

int DragItem::SortingOrder() const {
  if (const auto* group = get<plat::SortingGroup>()) return group->sortingOrder;
  if (const auto* clip = get<plat::FrameClip>()) return clip->sortingOrder();
  if (const auto* drawn = get<plat::Renderable>()) return drawn->sortingOrder;
  return 0;
}

// Looks in the same order as SortingOrder, so the value is restored to the component it came from.
void DragItem::SetSortingOrder(int order) {
  if (auto* group = get<plat::SortingGroup>()) group->sortingOrder = order;
  else if (auto* clip = get<plat::FrameClip>()) clip->setSortingOrder(order);
  else if (auto* drawn = get<plat::Renderable>()) drawn->sortingOrder = order;
}

}  // namespace Nuvra::Module::Core
