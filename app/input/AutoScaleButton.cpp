/*
 * Tweens the object's scale between the one found at creation and a pressed one whenever
 * ButtonState reports a change.
 */
#include "app/input/AutoScaleButton.h"

#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Core {

void AutoScaleButton::onCreate() {
  originScale = object().localScale();
  onStateChanged.add([this](EButtonState previous, EButtonState current) { OnStateChanged(previous, current); });
}

void AutoScaleButton::OnStateChanged(EButtonState, EButtonState current) {
  // Stops an unfinished tween, found by its tag, so press and release never pull against each
  // other.
  plat::killTweens(this);
  const plat::Vec3 to =
      current == EButtonState::PressedWithHover ? originScale * pressedScaleMultiplier : originScale;
  plat::scaleTo(&object(), to, fadeDuration).tag(this);
}

}  // namespace Nuvra::Module::Core
