#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"

union SDL_Event;

namespace plat {

enum class PointerKind { Touch, MouseButton, MouseCursor };
enum class PointerPhase { Press, Move, Release };

// The live record of one finger or mouse button from press to release, or of
// the bare mouse cursor. The input source keeps it current, so a holder always
// reads the pointer's present position; after the release it keeps its last
// position and reads isDown false. A record is reused for a later press only
// once nobody holds it any more.
struct PointerAction {
  PointerKind kind = PointerKind::Touch;
  // Touch id, or button id (0 the primary button, 1 the second, 2 the middle); 0 for the cursor.
  int id = 0;
  // Output pixels, origin at the bottom left, y up (the camera's screen space).
  Vec2 position;
  Vec2 pressPosition;
  Vec2 previousPosition;
  bool isDown = false;

  bool isTouch() const { return kind == PointerKind::Touch; }
  bool isMouseButton() const { return kind == PointerKind::MouseButton; }
  bool isCursor() const { return kind == PointerKind::MouseCursor; }
};

using PointerPtr = std::shared_ptr<const PointerAction>;

// The process-wide touch and mouse source. Press, drag and release events of
// touches and mouse buttons go to the game while the source is switched on;
// the raw stream carries every event (cursor moves included) whatever the
// switch, for the UI. Events are raised at once, on the main thread, from
// the injection calls or handleSdlEvent.
class PointerInput {
 public:
  // Created on first access; lives for the process.
  static PointerInput& instance();
  // Forgets pointers, handlers, mapping and settings (tests make many worlds).
  static void resetForTests();

  // --- the switch: off stops the game events (not the raw stream, not the back key)
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

  // --- game events
  Event<const PointerPtr&> pressed;
  Event<const PointerPtr&> dragged;
  Event<const PointerPtr&> released;
  // --- every pointer event, ignoring the switch
  Event<PointerPhase, const PointerPtr&> raw;
  // --- the back key (Escape, Android back), raised when it is released
  Event<> backReleased;
  // Counts back-key releases, for components that look once per frame.
  std::uint64_t backReleaseCount() const { return backReleases_; }

  // --- injection (tests, the autoplay driver): screen points in output pixels
  PointerPtr press(PointerKind kind, int id, Vec2 screen);
  void move(PointerKind kind, int id, Vec2 screen);
  void release(PointerKind kind, int id, Vec2 screen);
  // Release where the pointer is now.
  void release(PointerKind kind, int id);
  PointerPtr touchDown(int id, Vec2 screen) { return press(PointerKind::Touch, id, screen); }
  void touchMove(int id, Vec2 screen) { move(PointerKind::Touch, id, screen); }
  void touchUp(int id, Vec2 screen) { release(PointerKind::Touch, id, screen); }
  // Moves the bare cursor (and the held buttons with it, as a mouse does).
  void moveCursor(Vec2 screen);
  void pressBack();

  // World points go through the installed mapping, else the current world's
  // main camera; with neither the world calls throw std::logic_error.
  using WorldToScreen = std::function<Vec2(Vec3 world)>;
  void setWorldToScreen(WorldToScreen mapping) { worldToScreen_ = std::move(mapping); }
  bool hasWorldMapping() const { return static_cast<bool>(worldToScreen_); }
  Vec2 toScreen(Vec3 world) const;
  PointerPtr pressAtWorld(PointerKind kind, int id, Vec3 world) { return press(kind, id, toScreen(world)); }
  void moveAtWorld(PointerKind kind, int id, Vec3 world) { move(kind, id, toScreen(world)); }
  void releaseAtWorld(PointerKind kind, int id, Vec3 world) { release(kind, id, toScreen(world)); }

  // --- SDL2: mouse, touch and key events mapped onto the above. Mouse events
  // SDL synthesises from touches (and touches it synthesises from the mouse)
  // are dropped, so each finger presses once. Returns whether it was ours.
  bool handleSdlEvent(const SDL_Event& e);
  // Output size in pixels that SDL's window coordinates are mapped into;
  // 0 × 0 (the default) takes the render system's output, else the window's size.
  void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }

  // --- state
  // The pointers down now, in press order.
  const std::vector<std::shared_ptr<PointerAction>>& activePointers() const { return active_; }
  // The record of a pointer that is down, or null.
  PointerPtr find(PointerKind kind, int id) const;
  // The bare cursor (created on first use).
  PointerPtr cursor();

 private:
  PointerInput();
  std::shared_ptr<PointerAction> takeRecord();
  std::shared_ptr<PointerAction>* findActive(PointerKind kind, int id);
  void deliver(PointerPhase phase, const std::shared_ptr<PointerAction>& p);
  Vec2 fromWindow(std::uint32_t windowId, float x, float y, bool normalised) const;

  bool enabled_ = true;
  std::uint64_t backReleases_ = 0;
  bool backDown_ = false;
  std::vector<std::shared_ptr<PointerAction>> active_;
  std::vector<std::shared_ptr<PointerAction>> spare_;
  // Pointers whose press reached the game: only they send it drags and releases.
  std::vector<const PointerAction*> gameSeen_;
  std::shared_ptr<PointerAction> cursor_;
  WorldToScreen worldToScreen_;
  Vec2 screenSize_{};
};

}  // namespace plat
