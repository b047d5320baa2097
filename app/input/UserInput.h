#pragma once
#include "app/input/UserInputEventData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/scene/TypeRegistry.h"

namespace plat {
class Collider;
}

namespace Nuvra::Module::Core {

// A press and release target on a scene object with a 2D collider. Presses
// and releases reach it through UserInputController while it is enabled.
class UserInput : public plat::Component {
 public:
  plat::Event<const UserInputEventData&> onPressed;
  plat::Event<const UserInputEventData&> onReleased;
  // Listeners wired by the scene's author; called after the code listeners.
  plat::Callbacks authorPressed;
  plat::Callbacks authorReleased;

  // Stops an event delivered here from reaching inputs behind this one.
  bool isBlock = false;
  bool IsPressed = false;
  // Record of the last delivered press; null after a release.
  PointerActionPtr pressedPointer;
  // The collider on the same object, looked up when created.
  plat::Ref<plat::Collider> targetCollider;

  // Priority order, smaller first: an object with VisualBounds first, then the
  // higher sorting layer of its sorting group, then the higher sorting order.
  virtual int CompareTo(const UserInput& other) const;
  // The axis-aligned bounds of targetCollider contain point (z ignored).
  bool CheckIsPointInBounds(plat::Vec3 point) const;

  virtual void Press(const PointerActionPtr& pointer);
  virtual void Release(const PointerActionPtr& pointer);

 protected:
  void onCreate() override;
  void onStart() override {}
  void onEnable() override;
  void onDisable() override;
};

}  // namespace Nuvra::Module::Core
