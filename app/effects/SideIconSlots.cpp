/*
 * Sends objects to a column of icon slots and marks each slot filled once the travel time is over.
 * onCreate gathers the slots and the canvas's sorting values, CreateSlots tops the column up from
 * a template, and a move ends in a coroutine that fills the slot.
 */
#include "app/effects/SideIconSlots.h"

#include "app/util/NuvraExtensionMethod.h"
#include "app/util/VisualBounds.h"
#include "app/effects/IconSlot.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/Canvas.h"

namespace Saporina {

using Nuvra::Module::Core::NuvraExtensionMethod;
using Nuvra::Module::Core::VisualBounds;
using Nuvra::Module::Core::VisualBoundsExtentions;

void SideIconSlots::onCreate() {
  std::vector<IconSlot*> found;
  object().getAllInChildren(found, true);
  slots.clear();
  for (IconSlot* s : found) slots.emplace_back(s);
  if (auto* canvas = object().getInParent<plat::Canvas>()) {
    sortingLayerName = canvas->sortingLayerName();
    sortingOrder = canvas->sortingOrder;
  }
}

void SideIconSlots::CreateSlots() {
  std::vector<IconSlot*> now;
  object().getAllInChildren(now, true);
  // A missing template is an error only when slots are lacking.
  if (!slotTemplate && static_cast<int>(now.size()) < slotCount) {
    plat::Log::error("SideIconSlots on \"" + object().name() + "\": no slotTemplate");
    return;
  }
  // With slotCount 5 and three slots present, two copies are made; a column already full gets
  // none.
  for (int n = static_cast<int>(now.size()); n < slotCount; ++n) {
    plat::SceneObject* copy = plat::copyObject(*slotTemplate, &object());
    if (copy && !copy->activeSelf()) copy->setActive(true);
  }
}

// Takes the first empty slot in list order, skipping any that are gone; false means none was free.
bool SideIconSlots::TryMoveObjectToEmptySlot(VisualBounds* obj, float moveTime) {
  for (auto& s : slots) {
    if (s && s->IsEmpty()) {
      MoveToSlot(obj, s.get(), moveTime);
      return true;
    }
  }
  return false;
}

void SideIconSlots::MoveToSlot(VisualBounds* obj, IconSlot* slot, float moveTime) {
  if (!obj || !slot) return;
  NuvraExtensionMethod::SetLayer(obj->object(), sortingLayerName);
  if (auto* target = slot->get<VisualBounds>())
    VisualBoundsExtentions::MoveTo(*obj, *target, moveTime, plat::Ease::InQuad);
  else
    plat::Log::error("IconSlot \"" + slot->object().name() + "\" has no VisualBounds to move onto");
  // Waits the same moveTime as the move, so the slot changes when the object arrives.
  startSequence(CFillAfter(plat::ObjectRef(&obj->object()), plat::Ref<IconSlot>(slot), moveTime));
}

// Holds refs rather than pointers because either object may be destroyed during the wait.
plat::Task SideIconSlots::CFillAfter(plat::ObjectRef obj, plat::Ref<IconSlot> slot, float moveTime) {
  co_await plat::seconds(moveTime);
  // An object that went away on its way leaves the slot free.
  if (slot && obj) slot->SetObject(obj.get());
}

}  // namespace Saporina
