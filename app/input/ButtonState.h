/*
 * Reduces four pointer events to one state that subclasses and listeners can follow. The engine's
 * handlers are final and forward to the virtual methods, which set a flag and then let UpdateState
 * compare the old and new state.
 */
#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace Nuvra::Module::Core {

// Condenses UI pointer events into one state: pressed while hovered, or not.
class ButtonState : public plat::Component,
                    public plat::PointerDownHandler,
                    public plat::PointerUpHandler,
                    public plat::PointerEnterHandler,
                    public plat::PointerExitHandler {
 public:
  enum class EButtonState : std::int32_t { Normal = 0, PressedWithHover = 1 };

  EButtonState state = EButtonState::Normal;
  // Stays true when the pointer leaves, so returning before the release gives PressedWithHover
  // again.
  bool isPressed = false;
  bool isHover = false;
  plat::Event<EButtonState, EButtonState> onStateChanged;  // (previous, current)

  // An override that skips the base version leaves the flags, and so the state, unchanged.
  virtual void OnPointerDown(const plat::UIPointerEvent& e);
  virtual void OnPointerUp(const plat::UIPointerEvent& e);
  virtual void OnPointerEnter(const plat::UIPointerEvent& e);
  virtual void OnPointerExit(const plat::UIPointerEvent& e);

  void onPointerDown(const plat::UIPointerEvent& e) final { OnPointerDown(e); }
  void onPointerUp(const plat::UIPointerEvent& e) final { OnPointerUp(e); }
  void onPointerEnter(const plat::UIPointerEvent& e) final { OnPointerEnter(e); }
  void onPointerExit(const plat::UIPointerEvent& e) final { OnPointerExit(e); }

 private:
  void UpdateState();
};

}  // namespace Nuvra::Module::Core
