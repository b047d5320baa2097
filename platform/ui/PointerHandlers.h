#pragma once
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace plat {

// What a UI pointer event tells its receiver. Positions are output pixels
// with the origin at the bottom-left, y up (the camera's screen convention).
struct UIPointerEvent {
  int pointerId = -1;
  Vec2 position;
  Vec2 pressPosition;  // where the pointer went down (its position when not down)
  ObjectRef hit;       // the top element under the pointer now, or none
  // The object that received the press (none before one).
  ObjectRef pressed;
  // A touch or the primary mouse button (or the bare cursor): what widgets act on.
  bool isPrimary() const { return pointerId >= -1; }
};

// Interfaces a component implements to receive UI pointer events. The event
// system looks for them on the top element under the pointer and, when that
// object has none of the kind, on its ancestors up to the canvas.
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void onPointerEnter(const UIPointerEvent& e) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void onPointerExit(const UIPointerEvent& e) = 0;
};
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const UIPointerEvent& e) = 0;
};
// Sent to the object that received the down, wherever the pointer goes up.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const UIPointerEvent& e) = 0;
};
// Down and up over the same click receiver.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const UIPointerEvent& e) = 0;
};
// Moves of a pointer that is down, sent to the receiver chosen at the down.
class PointerDragHandler {
 public:
  virtual ~PointerDragHandler() = default;
  virtual void onPointerDrag(const UIPointerEvent& e) = 0;
};

}  // namespace plat
