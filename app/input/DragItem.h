#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "app/util/NuvraMath.h"
#include "app/input/ActByDragState.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace plat {
class Collider;
}

namespace Nuvra::Module::Core {

// DragItem::EDragState; declared outside the class so the reactions can name it.
enum class DragItemState : std::int32_t { Normal = 0, Drag = 1, DragComplete = 2, DragFail = 3 };

// A draggable object's own drag state and the visual reactions tied to it.
class DragItem : public plat::Component {
 public:
  using EDragState = DragItemState;

  plat::Event<EDragState> stateChanged;
  EDragState DragState = EDragState::Normal;

  bool changeSortingOrder = true;
  bool changeSprite = false;
  bool changeTransform = true;
  int dragOrder = 1;
  plat::Asset<plat::Picture> dragSprite;
  TransformData dragTransformData;

  // Built at the item's first frame, in this order: order, sprite, transform.
  std::vector<std::unique_ptr<ActByDragState>> changesByState;

  // The collider of the object, looked up on first use: what the controller
  // lists as draggable.
  plat::Collider* ClickRange();

  void SetDragState(EDragState state);
  // Builds the reactions now if the first frame has not come yet.
  void BuildReactions();

  // The sorting order the order reaction moves: the object's sorting group,
  // else its drawn component.
  int SortingOrder() const;
  void SetSortingOrder(int order);

 protected:
  void onStart() override;

 private:
  plat::Ref<plat::Collider> _clickRange;
  bool built_ = false;
};

}  // namespace Nuvra::Module::Core
