#pragma once
#include "app/util/NuvraMath.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"
#include "platform/tween/Tween.h"

namespace Nuvra::Module::Core {

class DragItem;
class Timer;
enum class DragItemState : std::int32_t;

// A visual reaction of a drag item to its drag state.
class ActByDragState {
 public:
  explicit ActByDragState(DragItem& owner) : item(&owner) {}
  virtual ~ActByDragState() = default;
  DragItem* item;
  virtual void Action(DragItemState state) = 0;
};

// Lifts the item to dragOrder while dragged, back to originOrder otherwise
// (a failed drop keeps the lifted order while it flies back).
class ChangeDragItemOrderByState : public ActByDragState {
 public:
  ChangeDragItemOrderByState(DragItem& owner, int origin, int drag)
      : ActByDragState(owner), originOrder(origin), dragOrder(drag) {}
  int originOrder;
  int dragOrder;
  void Action(DragItemState state) override;
};

// Shows dragSprite while dragged, the original picture when Normal, none
// after a drop.
class ChangeDragItemSpriteByState : public ActByDragState {
 public:
  ChangeDragItemSpriteByState(DragItem& owner, plat::Asset<plat::Picture> origin, plat::Asset<plat::Picture> drag)
      : ActByDragState(owner), originSprite(std::move(origin)), dragSprite(std::move(drag)) {}
  plat::Asset<plat::Picture> originSprite;
  plat::Asset<plat::Picture> dragSprite;
  void Action(DragItemState state) override;
};

// Takes the drag pose (rotation and scale) when picked up and flies back to
// the pose of the pick-up after a failed drop, then returns the item to Normal.
class ChangeDragItemTransformByState : public ActByDragState {
 public:
  static constexpr float POSE_TIME = 0.1f;
  ChangeDragItemTransformByState(DragItem& owner, const TransformData& drag)
      : ActByDragState(owner), dragTransform(drag) {}
  TransformData originTransform;
  TransformData dragTransform;
  void Action(DragItemState state) override;

 private:
  void KillTweens();
  plat::Tween move_, rotate_, scale_;
  // One timer per item, restarted by every failed drop.
  plat::Ref<Timer> flyBackTimer_;
};

}  // namespace Nuvra::Module::Core
