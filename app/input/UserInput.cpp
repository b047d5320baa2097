/*
 * Keeps the pressed state of one target and tells its listeners. Enabling adds it to
 * UserInputController, which orders targets with CompareTo, tests them with CheckIsPointInBounds
 * and calls Press or Release.
 */
#include "app/input/UserInput.h"

#include "app/util/VisualBounds.h"
#include "app/input/UserInputController.h"
#include "platform/physics/Collider.h"
#include "platform/render/SortingGroup.h"

namespace Nuvra::Module::Core {

namespace {
struct Priority {
  bool hasBounds;
  int layer;
  int order;
};
// An object with no sorting group counts as layer 0, order 0.
Priority priorityOf(const plat::SceneObject& obj) {
  Priority p{obj.get<VisualBounds>() != nullptr, 0, 0};
  if (const auto* group = obj.get<plat::SortingGroup>()) {
    p.layer = group->sortingLayer();
    p.order = group->sortingOrder;
  }
  return p;
}
}  // namespace

// Each rule decides only when the earlier ones tie: with VisualBounds on both, layer 2 order 0
// comes before layer 1 order 9.
int UserInput::CompareTo(const UserInput& other) const {
  const Priority a = priorityOf(object());
  const Priority b = priorityOf(other.object());
  if (a.hasBounds != b.hasBounds) return a.hasBounds ? -1 : 1;
  if (a.layer != b.layer) return a.layer > b.layer ? -1 : 1;
  if (a.order != b.order) return a.order > b.order ? -1 : 1;
  return 0;
}

bool UserInput::CheckIsPointInBounds(plat::Vec3 point) const {
  const plat::Collider* c = targetCollider.get();
  // A collider added after creation is found on first use.
  if (!c) c = get<plat::Collider>();
  if (!c) return false;
  const plat::Rect2 b = c->bounds();
  return !b.empty() && b.contains(point.xy());
}

void UserInput::Press(const PointerActionPtr& pointer) {
  IsPressed = true;
  pressedPointer = pointer;
  // A listener may destroy this object, so the author's callbacks run only if the reference still
  // holds.
  plat::Ref<UserInput> self(this);
  onPressed.raise(UserInputEventData{this, pointer});
  if (self) authorPressed.invoke();
}

void UserInput::Release(const PointerActionPtr& pointer) {
  IsPressed = false;
  // Cleared before the listeners run; they get the releasing pointer from the event data instead.
  pressedPointer = nullptr;
  plat::Ref<UserInput> self(this);
  onReleased.raise(UserInputEventData{this, pointer});
  if (self) authorReleased.invoke();
}

void UserInput::onCreate() { targetCollider = get<plat::Collider>(); }

void UserInput::onEnable() { UserInputController::Instance()->AddUserInput(this); }

void UserInput::onDisable() {
  // The controller may already be gone when this input is disabled.
  if (UserInputController::IsExist()) UserInputController::Instance()->RemoveUserInput(this);
}

}  // namespace Nuvra::Module::Core
