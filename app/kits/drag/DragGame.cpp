/*
 * Runs a drag-and-drop game between a drag controller and a variant's rule. The controller reports
 * pick-ups and drops; on a drop CheckIsSuccess gives the verdict, the item's state is set, and the
 * outcome event goes out, followed by itemDeSelected. The variants identify an item by its place
 * in curDraggableItems, so the order of that list is part of the rules. With checkWhileDragging,
 * onFrame applies the same rule during the drag.
 */
#include "app/kits/drag/DragGame.h"

#include <algorithm>

#include "app/util/NuvraExtensionMethod.h"
#include "app/input/PointerExtensionMethod.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Core {

namespace {

// The DragItem has to sit on the object that carries the dragged collider; null means the collider
// is gone or its object has no DragItem.
DragItem* ItemOf(const DragEventData& data) {
  plat::Collider* c = data.dragObj.get();
  return c ? c->object().get<DragItem>() : nullptr;
}

}  // namespace

// Adds the controller on first need, so AddItem and SelectItem can rely on having one. The
// handlers are connected only when it is created here; connecting them on every call would report
// each drop several times.
DragController* DragGame::EnsureController() {
  if (DragController* c = dragController.get()) return c;
  DragController* c = object().add<DragController>();
  dragController = c;
  c->itemSelected.add(this, &DragGame::OnControllerItemSelected);
  c->itemDeSelected.add(this, &DragGame::OnControllerItemDeSelected);
  return c;
}

void DragGame::onCreate() {
  EnsureController();
  curDraggableItems.reserve(dragItems.size());
  for (const plat::Ref<DragItem>& item : dragItems) {
    if (DragItem* i = item.get()) AddItem(i);
    else plat::Log::error("DragGame: an entry of dragItems is missing (" + object().path() + ")");
  }
  // Has to follow the loop, because shuffling works on curDraggableItems.
  if (shufflePosition) ShufflePosition();
}

void DragGame::onEnable() {
  if (DragController* c = dragController.get()) {
    // This component passes tapToPlace on only here, so a later change takes effect at the next
    // enable.
    c->tapToPlace = tapToPlace;
    c->setEnabled(true);
  }
}

bool DragGame::InDropArea(const plat::Collider* range, plat::Vec2 point) const {
  if (!range) return false;
  plat::Rect2 box = range->bounds();
  if (box.empty()) return false;
  // A scale of 1 or less leaves the box as it is. A box 2 wide around x = 5 with scale 1.5 gets a
  // half width of 1.5 and reaches from 3.5 to 6.5.
  if (dropAreaScale > 1) {
    const plat::Vec2 c = box.center();
    const plat::Vec2 half = box.size() * (0.5f * dropAreaScale);
    box = plat::Rect2{c - half, c + half};
  }
  return box.contains(point);
}

void DragGame::onDisable() {
  if (DragController* c = dragController.get()) c->setEnabled(false);
}

void DragGame::onFrame() {
  if (!checkWhileDragging) return;
  DragController* c = dragController.get();
  if (!c || c->state != DragController::EDragState::Dragging || !c->currentDragData) return;
  const DragEventData data = *c->currentDragData;
  // Only Success cuts the drag short. Wrong and Fail wait for the drop, since the item may just be
  // passing over.
  if (CheckIsSuccess(data) == ESuccessType::Success) c->CancelDrag();
}

void DragGame::AddItem(DragItem* item) {
  if (!item) return;
  if (plat::Collider* range = item->ClickRange()) EnsureController()->AddDraggingItem(range);
  else plat::Log::error("DragGame.AddItem: \"" + item->object().name() + "\" has no collider to drag it by");
  // An item without a collider is listed all the same, so the items after it keep their indexes.
  curDraggableItems.emplace_back(item);
}

void DragGame::RemoveItem(DragItem* item) {
  if (!item) return;
  if (DragController* c = dragController.get()) c->RemoveDraggingItem(item->ClickRange());
  const plat::Ref<DragItem> ref(item);
  auto it = std::find(curDraggableItems.begin(), curDraggableItems.end(), ref);
  if (it != curDraggableItems.end()) curDraggableItems.erase(it);
}

void DragGame::RemoveAllItems() {
  if (DragController* c = dragController.get()) c->RemoveAllItems();
  curDraggableItems.clear();
}

void DragGame::SelectItem(DragItem* item, const PointerActionPtr& dragPointer) {
  if (!item) return;
  EnsureController()->SelectItem(item->ClickRange(), dragPointer);
}

int DragGame::GetIndexOfDragItem(const DragItem* item) const {
  if (!item) return -1;
  const plat::Ref<DragItem> ref(item);
  auto it = std::find(curDraggableItems.begin(), curDraggableItems.end(), ref);
  return it == curDraggableItems.end() ? -1 : static_cast<int>(it - curDraggableItems.begin());
}

void DragGame::ShufflePosition() {
  // Positions are read from dragItems and handed out to curDraggableItems; taking the shorter
  // length keeps both within bounds. Only positions change, not the order of either list, so item
  // indexes still match the variants' targets.
  const std::size_t n = std::min(curDraggableItems.size(), dragItems.size());
  std::vector<plat::Vec3> positions;
  positions.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    DragItem* item = dragItems[i].get();
    positions.push_back(item ? item->object().position() : plat::Vec3{});
  }
  NuvraExtensionMethod::Shuffle(positions);
  for (std::size_t j = 0; j < n; ++j)
    if (DragItem* item = curDraggableItems[j].get()) item->object().setPosition(positions[j]);
}

void DragGame::CollectSprites(std::vector<plat::Sprite*>& out) const {
  for (const plat::Ref<DragItem>& ref : curDraggableItems)
    if (DragItem* item = ref.get()) item->object().getAllInChildren(out, true);
  if (plat::SceneObject* panel = itemBackPanel.get())
    if (auto* sprite = panel->get<plat::Sprite>()) out.push_back(sprite);
}

void DragGame::SetItemsAlpha(float alpha, EItemAppearType type) {
  if (type == EItemAppearType::UpDown) return;  // no game asks for it
  std::vector<plat::Sprite*> sprites;
  CollectSprites(sprites);
  // An item that is a child of another item is collected twice. Sorting brings equal pointers
  // together for unique to drop, so no sprite gets two tweens.
  std::sort(sprites.begin(), sprites.end());
  sprites.erase(std::unique(sprites.begin(), sprites.end()), sprites.end());
  for (plat::Sprite* s : sprites) {
    if (type == EItemAppearType::Instantly) NuvraExtensionMethod::SetAlpha(*s, alpha);
    else FadeSprite(*s, alpha, APPEAR_FADE_TIME);
  }
}

void DragGame::FadeSprite(plat::Sprite& sprite, float alpha, float seconds) {
  plat::tweenColor(
      &sprite, [](const plat::Sprite& x) { return x.color; }, [](plat::Sprite& x, plat::Color c) { x.color = c; },
      sprite.color.withAlpha(alpha), seconds, plat::kAxisW);
}

void DragGame::AppearItem(EItemAppearType type) { SetItemsAlpha(1.0f, type); }
void DragGame::DisappearItem(EItemAppearType type) { SetItemsAlpha(0.0f, type); }

void DragGame::OnControllerItemSelected(const DragEventData& data) {
  DragItem* item = ItemOf(data);
  // Still sliding back from a failed drop: the finger moves it, nothing else.
  if (!item || item->DragState != DragItem::EDragState::Normal) return;
  // Set before the event, so handlers already see the item as dragged.
  item->SetDragState(DragItem::EDragState::Drag);
  itemSelected.raise(data);
}

void DragGame::OnControllerItemDeSelected(const DragEventData& data) {
  // An outcome handler may destroy this game, so self decides whether the last event can still be
  // raised. A dragged object without a DragItem skips the judging but still reaches that event.
  const plat::Ref<DragGame> self(this);
  if (DragItem* item = ItemOf(data)) {
    switch (CheckIsSuccess(data)) {
      case ESuccessType::Success:
        item->SetDragState(DragItem::EDragState::DragComplete);
        // A placed item can no longer be dragged but stays in curDraggableItems; erasing it there
        // would shift the indexes of the items after it.
        if (DragController* c = dragController.get()) c->RemoveDraggingItem(data.dragObj.get());
        itemSuccess.raise(data);
        break;
      case ESuccessType::Wrong:
        item->SetDragState(DragItem::EDragState::DragFail);
        itemWrong.raise(data);
        break;
      case ESuccessType::Fail:
        item->SetDragState(DragItem::EDragState::DragFail);
        itemFail.raise(data);
        break;
    }
  }
  if (self) itemDeSelected.raise(data);
}

// out is written only when the result is true, so callers must test the result before reading the
// point.
bool DragGame::PointerWorldPosition(const DragEventData& data, plat::Vec2& out) {
  if (!data.dragPointer) return false;
  const UIPointer p = PointerExtensionMethod::WrapPointer(data.dragPointer);
  if (!p.hasCamera) return false;
  out = p.worldPosition;
  return true;
}

}  // namespace Nuvra::Module::Core
