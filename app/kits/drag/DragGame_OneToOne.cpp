/*
 * Judges a drop by the dragged item's index, which picks the one area that counts for it.
 */
#include "app/kits/drag/DragGame_OneToOne.h"

#include "platform/physics/Collider.h"

namespace Nuvra::Module::Core {

DragGame::ESuccessType DragGame_OneToOne::CheckIsSuccess(const DragEventData& data) {
  plat::Collider* dragged = data.dragObj.get();
  const int index = GetIndexOfDragItem(dragged ? dragged->object().get<DragItem>() : nullptr);
  // Stops -1 and items beyond the list before index is used as a subscript: 3 ranges accept 0 to
  // 2.
  if (index < 0 || index >= static_cast<int>(successRanges.size())) return ESuccessType::Fail;
  plat::Collider* range = successRanges[static_cast<std::size_t>(index)].get();
  plat::Vec2 point;
  if (!range || !PointerWorldPosition(data, point)) return ESuccessType::Fail;
  return InDropArea(range, point) ? ESuccessType::Success : ESuccessType::Fail;
}

}  // namespace Nuvra::Module::Core
