/*
 * Applies a drag item's new state to its looks: sorting order, picture, rotation and scale. The
 * order and sprite reactions write their value at once. The transform reaction runs tweens
 * instead, and after a failed drop a timer sets the item back to Normal, which sends that state
 * through the item's reactions again.
 */
#include "app/input/ActByDragState.h"

#include "app/timers/Timer.h"
#include "app/input/DragItem.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Core {

void ChangeDragItemOrderByState::Action(DragItemState state) {
  switch (state) {
    case DragItemState::Normal:
    case DragItemState::DragComplete:
      item->SetSortingOrder(originOrder);
      break;
    case DragItemState::Drag:
      item->SetSortingOrder(dragOrder);
      break;
    case DragItemState::DragFail:
      break;
  }
}

void ChangeDragItemSpriteByState::Action(DragItemState state) {
  auto* sprite = item->get<plat::Sprite>();
  if (!sprite) return;
  switch (state) {
    case DragItemState::Normal:
      sprite->setPicture(originSprite);
      break;
    case DragItemState::Drag:
      sprite->setPicture(dragSprite);
      break;
    case DragItemState::DragComplete:
    case DragItemState::DragFail:
      sprite->setPicture(plat::Asset<plat::Picture>{});
      break;
  }
}

void ChangeDragItemTransformByState::KillTweens() {
  move_.kill();
  rotate_.kill();
  scale_.kill();
}

void ChangeDragItemTransformByState::Action(DragItemState state) {
  plat::SceneObject& obj = item->object();
  if (state == DragItemState::Drag) {
    // Only the z angle is kept, since rotateTo turns the item by that one angle on the way back.
    originTransform = TransformData{obj.position(), {0, 0, obj.rotation()}, obj.localScale()};
    KillTweens();
    rotate_ = plat::rotateTo(&obj, dragTransform.rotation.z, POSE_TIME);
    scale_ = plat::scaleTo(&obj, dragTransform.scale, POSE_TIME);
  } else if (state == DragItemState::DragFail) {
    // A drop within POSE_TIME of the pick-up finds those tweens still running; they would compete
    // with the flight back for rotation and scale.
    KillTweens();
    move_ = plat::moveTo(&obj, originTransform.position, POSE_TIME);
    rotate_ = plat::rotateTo(&obj, originTransform.rotation.z, POSE_TIME);
    scale_ = plat::scaleTo(&obj, originTransform.scale, POSE_TIME);
    if (!flyBackTimer_) {
      auto* timer = obj.add<Timer>();
      // As long as the tweens, so Normal comes when the item has arrived.
      timer->maxTime = POSE_TIME;
      const plat::Ref<DragItem> owner(item);
      timer->timeEndCallback.add([owner] {
        if (DragItem* i = owner.get()) i->SetDragState(DragItemState::Normal);
      });
      flyBackTimer_ = timer;
    }
    flyBackTimer_->StartTimer();
  }
}

}  // namespace Nuvra::Module::Core
