#pragma once
#include "app/input/ButtonState.h"
#include "platform/core/Math.h"

namespace Nuvra::Module::Core {

// Grows while pressed and hovered, back to its own scale otherwise.
class AutoScaleButton : public ButtonState {
 public:
  float pressedScaleMultiplier = 1.2f;
  float fadeDuration = 0.1f;
  plat::Vec3 originScale{1, 1, 1};

 protected:
  void onCreate() override;

 private:
  void OnStateChanged(EButtonState previous, EButtonState current);
};

}  // namespace Nuvra::Module::Core
