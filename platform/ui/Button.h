#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/PointerHandlers.h"

namespace plat {

class UIGraphic;

// A clickable UI element: a down and an up over it (a touch or the primary
// mouse button) raise onClick, unless it is not interactable (itself or
// through a group above it). Its own graphic (or a child's) must catch
// pointers for it to be hit.
class Button : public Component, public PointerClickHandler {
 public:
  Event<> onClick;
  // Calls set by the scene's author, made after the handlers of onClick.
  Callbacks onClickCalls;
  bool interactable = true;

  // Interactable by its own flag and by every group above it.
  bool isInteractable() const;
  // Raises onClick as a click would (interactable rules apply).
  void press();

  void onPointerClick(const UIPointerEvent& e) override;
};

}  // namespace plat
