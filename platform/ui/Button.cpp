/*
 * Turns primary pointer clicks and direct press() calls into the button's click events, but only
 * while it is active, enabled and interactable.
 */
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UIGroup.h"

namespace plat {

bool Button::isInteractable() const { return interactable && UIGroup::groupsAllowInteraction(object()); }

void Button::press() {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  onClick.raise();
  onClickCalls.invoke();
}

void Button::onPointerClick(const UIPointerEvent& e) {
  if (e.isPrimary()) press();
}

}  // namespace plat
