/*
 * Keeps the press and hover flags from pointer events and derives the state from both after each
 * one.
 */
#include "app/input/ButtonState.h"

namespace Nuvra::Module::Core {

void ButtonState::OnPointerDown(const plat::UIPointerEvent&) {
  isPressed = true;
  UpdateState();
}

void ButtonState::OnPointerUp(const plat::UIPointerEvent&) {
  isPressed = false;
  UpdateState();
}

void ButtonState::OnPointerEnter(const plat::UIPointerEvent&) {
  isHover = true;
  UpdateState();
}

void ButtonState::OnPointerExit(const plat::UIPointerEvent&) {
  isHover = false;
  UpdateState();
}

void ButtonState::UpdateState() {
  const EButtonState previous = state;
  state = isPressed && isHover ? EButtonState::PressedWithHover : EButtonState::Normal;
  // Leaving while pressed raises a change to Normal; the release that follows outside raises
  // nothing more.
  if (state != previous) onStateChanged.raise(previous, state);
}

}  // namespace Nuvra::Module::Core
