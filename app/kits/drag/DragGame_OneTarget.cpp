/*
 * Judges a drop against a single area and a list of item indexes. The area is tested first, so a
 * drop outside it is Fail whichever item it was.
 */
#include "app/kits/drag/DragGame_OneTarget.h"

#include <algorithm>

#include "platform/physics/Collider.h"

namespace Nuvra::Module::Core {

DragGame::ESuccessType DragGame_OneTarget::CheckIsSuccess(const DragEventData& data) {
  plat::Vec2 point;
  plat::Collider* range = successRange.get();
  if (!range || !PointerWorldPosition(data, point)) return ESuccessType::Fail;
  if (!InDropArea(range, point)) return ESuccessType::Fail;
  plat::Collider* dragged = data.dragObj.get();
  const int index = GetIndexOfDragItem(dragged ? dragged->object().get<DragItem>() : nullptr);
  const bool belongs = std::find(successItemIndexes.begin(), successItemIndexes.end(), index) != successItemIndexes.end();
  // An object not in play has index -1, which must not succeed even if -1 is listed.
  return belongs && index >= 0 ? ESuccessType::Success : ESuccessType::Wrong;
}

}  // namespace Nuvra::Module::Core
