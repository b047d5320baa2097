/*
 * Notes where and how large an object is at creation, and its sorting order, in this component's
 * own fields.
 */
#include "app/kits/teeth/DragItemData_Obsolele.h"

#include "platform/clip/FrameClip.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/core/World.h"

namespace Saporina {

void DragItemData_Obsolele::onCreate() {
  const plat::Vec3 p = object().position();
  const plat::Vec3 s = object().localScale();
  originPosition = {p.x, p.y};
  originScale = {s.x, s.y};
  // A sprite is preferred over a clip; with neither below the object the order is 0.
  if (auto* sprite = object().getInChildren<plat::Sprite>()) originOrder = sprite->sortingOrder;
  else if (auto* clip = object().getInChildren<plat::FrameClip>()) originOrder = clip->sortingOrder();
  else originOrder = 0;
}

}  // namespace Saporina
