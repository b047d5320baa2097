/*
 * Flips a switch on primary clicks while interaction is allowed, and keeps the graphic's active
 * state equal to it.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/UIGroup.h"

namespace plat {

bool Toggle::isInteractable() const { return interactable && UIGroup::groupsAllowInteraction(object()); }

void Toggle::showGraphic() {
  if (SceneObject* g = graphic.get(); g && g->activeSelf() != isOn_) g->setActive(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showGraphic();
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  setIsOnWithoutNotify(on);
  // Raised once isOn_ and the graphic are updated, so handlers that read the toggle see the new
  // state.
  onValueChanged.raise(isOn_);
  onValueChangedCalls.invoke();
}

void Toggle::onPointerClick(const UIPointerEvent& e) {
  if (e.isPrimary() && isInteractable()) setIsOn(!isOn_);
}

}  // namespace plat
