#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/PointerHandlers.h"

namespace plat {

// An on/off switch: a click flips isOn and raises onValueChanged(isOn).
// `graphic` (for example a check mark) is shown exactly while on.
class Toggle : public Component, public PointerClickHandler {
 public:
  Event<bool> onValueChanged;
  // Calls set by the scene's author, made after the handlers of onValueChanged.
  Callbacks onValueChangedCalls;
  bool interactable = true;
  ObjectRef graphic;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged only when the value changes.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  bool isInteractable() const;

  void onPointerClick(const UIPointerEvent& e) override;

 protected:
  void onCreate() override { showGraphic(); }

 private:
  void showGraphic();
  bool isOn_ = false;
};

}  // namespace plat
