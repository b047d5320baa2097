#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace Nuvra::Module::Core {

// Base of the app's UI buttons: receives the UI event system's enter, exit,
// down and up and hands them to overridable operations that do nothing here.
class UIButtonState : public plat::Component,
                      public plat::PointerEnterHandler,
                      public plat::PointerExitHandler,
                      public plat::PointerDownHandler,
                      public plat::PointerUpHandler {
 public:
  virtual void OnPointerEnter(const plat::UIPointerEvent&) {}
  virtual void OnPointerExit(const plat::UIPointerEvent&) {}
  virtual void OnPointerDown(const plat::UIPointerEvent&) {}
  virtual void OnPointerUp(const plat::UIPointerEvent&) {}

  void onPointerEnter(const plat::UIPointerEvent& e) final { OnPointerEnter(e); }
  void onPointerExit(const plat::UIPointerEvent& e) final { OnPointerExit(e); }
  void onPointerDown(const plat::UIPointerEvent& e) final { OnPointerDown(e); }
  void onPointerUp(const plat::UIPointerEvent& e) final { OnPointerUp(e); }
};

}  // namespace Nuvra::Module::Core
