#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/PointerHandlers.h"

namespace plat {

class Canvas;
class UIGraphic;

// Delivers pointer enter, exit, down, up, click and drag to the top UI
// element under each pointer and answers whether a pointer is over UI.
//
// Pointers come in through the plain entry point below (the input source's
// raw stream calls it, before game listeners, and whether or not the game's
// touch input is switched off). Pointer ids: a touch's id (0 and up); a mouse
// button is -1 - its button (the primary button is -1), a bare cursor -1.
// Touches enter at their down and exit after their up; a mouse cursor enters
// and exits as it moves.
//
// Top element: the front-most graphic that catches pointers — overlay
// canvases over camera canvases, then the higher sorting layer, then the
// higher sorting order, then the later in drawing order.
//
// Registered as the world's UIEventSystem service while it lives.
class UIEventSystem {
 public:
  enum class Phase : std::uint8_t { Down, Move, Up };
  static constexpr int kMaxPointers = 16;

  explicit UIEventSystem(World& world);
  ~UIEventSystem();
  UIEventSystem(const UIEventSystem&) = delete;
  UIEventSystem& operator=(const UIEventSystem&) = delete;

  // The entry point: screen position in output pixels, bottom-left origin.
  void pointer(int pointerId, Vec2 screen, Phase phase);
  void pointerDown(int id, Vec2 screen) { pointer(id, screen, Phase::Down); }
  void pointerMove(int id, Vec2 screen) { pointer(id, screen, Phase::Move); }
  void pointerUp(int id, Vec2 screen) { pointer(id, screen, Phase::Up); }

  // Whether the pointer's last known position is over an element that catches
  // pointers (checked now, against the present layout). Unknown ids: false.
  bool isPointerOverUI(int pointerId);
  bool isScreenPointOverUI(Vec2 screen);
  // The top element at a screen point, or none.
  SceneObject* topElementAt(Vec2 screen);
  // Whether the pointer is down.
  bool isPointerDown(int pointerId) const;
  // How many pointers (fingers, mouse buttons) are down now.
  int pointersDown() const;

  // Turns delivery off (pointers are then still tracked for isPointerOverUI).
  bool enabled = true;

  World& world() const { return world_; }

 private:
  struct PointerState {
    int id = 0;
    bool used = false;
    bool down = false;
    Vec2 position, pressPosition;
    ObjectRef hovered;   // top element the pointer is in
    ObjectRef pressed;   // receiver of the down (and the up)
    ObjectRef clicked;   // click receiver chosen at the down
    ObjectRef dragged;   // drag receiver chosen at the down
  };
  PointerState* find(int id);
  PointerState& acquire(int id);
  UIGraphic* hitTest(Vec2 screen);
  void updateHover(PointerState& p, SceneObject* hit);
  UIPointerEvent eventFor(const PointerState& p) const;
  template <class H>
  SceneObject* receiverFrom(SceneObject* obj);
  template <class H, class F>
  void send(SceneObject* obj, F&& call);

  World& world_;
  std::array<PointerState, kMaxPointers> pointers_{};
  std::vector<Canvas*> canvases_;
};

}  // namespace plat
