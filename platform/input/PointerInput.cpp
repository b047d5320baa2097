/*
 * Turns mouse, touch and key input into pointer records that listeners share and that are updated
 * in place. SDL events and direct calls meet in press, move, release and moveCursor, which change
 * the record first and then hand it to deliver. That raises the raw stream and afterwards, if the
 * switch and the list of pointers the game has seen allow it, the game event. A released record
 * moves from the active list to the spare list, where takeRecord can pick it up again.
 */
#include "platform/input/PointerInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <stdexcept>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace plat {

PointerInput::PointerInput() {
  active_.reserve(16);
  spare_.reserve(16);
  gameSeen_.reserve(16);
}

PointerInput& PointerInput::instance() {
  static PointerInput* source = new PointerInput();  // never destroyed: holders may outlive statics
  return *source;
}

void PointerInput::resetForTests() {
  PointerInput& s = instance();
  s.pressed.clear();
  s.dragged.clear();
  s.released.clear();
  s.raw.clear();
  s.backReleased.clear();
  s.enabled_ = true;
  s.backReleases_ = 0;
  // Holders may keep their records past the reset, so these are marked up before the lists let go
  // of them. No release event is raised.
  for (auto& p : s.active_) p->isDown = false;
  s.active_.clear();
  s.spare_.clear();
  s.gameSeen_.clear();
  s.cursor_.reset();
  s.worldToScreen_ = nullptr;
  s.screenSize_ = {};
}

// The record leaves the spare list here and belongs to the caller until release puts it back.
// Records that somebody still holds are passed over and stay in the list.
std::shared_ptr<PointerAction> PointerInput::takeRecord() {
  for (std::size_t i = 0; i < spare_.size(); ++i) {
    // Only the spare list holds it: nobody can see the reuse.
    if (spare_[i].use_count() == 1) {
      std::shared_ptr<PointerAction> r = std::move(spare_[i]);
      // Order in the spare list does not matter, so the last entry fills the gap instead of
      // shifting the rest.
      spare_[i] = std::move(spare_.back());
      spare_.pop_back();
      *r = PointerAction{};
      return r;
    }
  }
  return std::make_shared<PointerAction>();
}

// The result points into active_ and dies with the next push or erase there. Callers copy the
// shared_ptr before they raise events, because handlers can press and release.
std::shared_ptr<PointerAction>* PointerInput::findActive(PointerKind kind, int id) {
  for (auto& p : active_)
    if (p->kind == kind && p->id == id) return &p;
  return nullptr;
}

PointerPtr PointerInput::find(PointerKind kind, int id) const {
  for (const auto& p : active_)
    if (p->kind == kind && p->id == id) return p;
  return nullptr;
}

PointerPtr PointerInput::cursor() {
  if (!cursor_) {
    cursor_ = std::make_shared<PointerAction>();
    cursor_->kind = PointerKind::MouseCursor;
  }
  return cursor_;
}

void PointerInput::deliver(PointerPhase phase, const std::shared_ptr<PointerAction>& p) {
  // This extra reference also keeps the use count above one, so takeRecord cannot reuse the record
  // while handlers run.
  const PointerPtr record = p;
  raw.raise(phase, record);
  if (p->kind == PointerKind::MouseCursor) return;
  // A raw handler may have released it already; that release told the game.
  if (phase != PointerPhase::Release && !p->isDown) return;
  // Looked up only after the raw handlers have run: a press or release made by one of them changes
  // gameSeen_ and would invalidate an earlier iterator.
  auto seen = std::find(gameSeen_.begin(), gameSeen_.end(), p.get());
  switch (phase) {
    case PointerPhase::Press:
      // A press made while switched off is not remembered, so switching on halfway through the
      // hold brings the game neither drags nor a release for it.
      if (!enabled_) return;
      if (seen == gameSeen_.end()) gameSeen_.push_back(p.get());
      pressed.raise(record);
      break;
    case PointerPhase::Move:
      if (enabled_ && seen != gameSeen_.end()) dragged.raise(record);
      break;
    case PointerPhase::Release:
      if (seen == gameSeen_.end()) return;
      // The entry goes even while switched off. Records are reused, so a stale address would make
      // a later press look as if the game had seen it. It goes before the event because handlers
      // may change the list.
      gameSeen_.erase(seen);
      if (enabled_) released.raise(record);
      break;
  }
}

PointerPtr PointerInput::press(PointerKind kind, int id, Vec2 screen) {
  if (kind == PointerKind::MouseCursor) {
    moveCursor(screen);
    return cursor_;
  }
  // A press of a pointer that is still down means its release was lost:
  // release it first so listeners never see two presses without a release.
  if (findActive(kind, id)) release(kind, id, screen);
  std::shared_ptr<PointerAction> r = takeRecord();
  r->kind = kind;
  r->id = id;
  r->position = r->pressPosition = r->previousPosition = screen;
  r->isDown = true;
  // Listed before delivery, so a handler can already find, move or release the pointer. The
  // returned record can therefore be up again.
  active_.push_back(r);
  if (kind == PointerKind::MouseButton && cursor_) {
    // The cursor follows the press without an event of its own, and only if it has been created.
    cursor_->previousPosition = cursor_->position;
    cursor_->position = screen;
  }
  deliver(PointerPhase::Press, r);
  return r;
}

void PointerInput::move(PointerKind kind, int id, Vec2 screen) {
  if (kind == PointerKind::MouseCursor) {
    moveCursor(screen);
    return;
  }
  std::shared_ptr<PointerAction>* found = findActive(kind, id);
  if (!found) return;
  // A move to where the pointer already is still counts as a drag event:
  // listeners that close part of a gap per event rely on it.
  std::shared_ptr<PointerAction> r = *found;
  r->previousPosition = r->position;
  r->position = screen;
  deliver(PointerPhase::Move, r);
}

void PointerInput::release(PointerKind kind, int id, Vec2 screen) {
  std::shared_ptr<PointerAction>* found = findActive(kind, id);
  if (!found) return;
  std::shared_ptr<PointerAction> r = *found;
  // found points into the vector, so its distance from data() is the index. The copy in r keeps
  // the record alive through the erase.
  active_.erase(active_.begin() + (found - active_.data()));
  // A release on the spot keeps the last movement readable. After a move from x 10 to 14, a
  // release at 14 leaves the previous x at 10, while one at 15 makes it 14.
  if (!(r->position == screen)) {
    r->previousPosition = r->position;
    r->position = screen;
  }
  r->isDown = false;
  spare_.push_back(r);
  deliver(PointerPhase::Release, r);
}

void PointerInput::release(PointerKind kind, int id) {
  if (PointerPtr p = find(kind, id)) release(kind, id, p->position);
}

// The cursor raises a move only when its position changes, but held buttons get one on each call,
// even for the same point.
void PointerInput::moveCursor(Vec2 screen) {
  cursor();
  if (!(cursor_->position == screen)) {
    cursor_->previousPosition = cursor_->position;
    cursor_->position = screen;
    deliver(PointerPhase::Move, cursor_);
  }
  // The held buttons go where the mouse goes. Copy the ids: handlers may release.
  int held[8];
  int n = 0;
  for (const auto& p : active_)
    if (p->kind == PointerKind::MouseButton && n < 8) held[n++] = p->id;
  // A button that a handler released in the meantime is no longer found by move, which then does
  // nothing.
  for (int i = 0; i < n; ++i) move(PointerKind::MouseButton, held[i], screen);
}

void PointerInput::pressBack() {
  // Counted before the event, so a handler that reads the count finds this release included.
  ++backReleases_;
  backReleased.raise();
}

Vec2 PointerInput::toScreen(Vec3 world) const {
  if (worldToScreen_) return worldToScreen_(world);
  if (Camera* cam = Camera::main()) return cam->worldToScreen(world);
  throw std::logic_error("pointer input: no main camera to map a world point to the screen");
}

// ---------------------------------------------------------------- SDL2

Vec2 PointerInput::fromWindow(std::uint32_t windowId, float x, float y, bool normalised) const {
  // Zero stands for an unknown window size, as when SDL video is not running or the id matches no
  // window.
  float winW = 0, winH = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO))
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
      int iw = 0, ih = 0;
      SDL_GetWindowSize(w, &iw, &ih);
      winW = static_cast<float>(iw);
      winH = static_cast<float>(ih);
    }
  Vec2 out = screenSize_;
  if ((out.x <= 0 || out.y <= 0) && World::hasCurrent())
    if (RenderSystem* rs = World::current().service<RenderSystem>()) out = rs->outputSize();
  if (out.x <= 0 || out.y <= 0) out = winW > 0 && winH > 0 ? Vec2{winW, winH} : Vec2{1280, 720};
  if (winW <= 0 || winH <= 0) {
    // Without a window the coordinates are taken as output pixels, which makes the scale below 1.
    winW = out.x;
    winH = out.y;
  }
  // SDL counts from the top left, y down; our screen from the bottom left, y up.
  if (normalised) return {x * out.x, (1.0f - y) * out.y};
  // With an 800 × 600 window and a 1600 × 1200 output, the window point (200, 150) becomes x = 200
  // * 1600 / 800 = 400 and y = 1200 - 150 * 1200 / 600 = 900.
  return {x * out.x / winW, out.y - y * out.y / winH};
}

namespace {
int buttonId(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // SDL numbers further buttons from 4 up, so they become 3 and above and cannot clash with the
    // three ids above.
    default: return sdlButton - 1;
  }
}
bool isBackKey(const SDL_KeyboardEvent& k) {
  return k.keysym.scancode == SDL_SCANCODE_AC_BACK || k.keysym.sym == SDLK_ESCAPE || k.keysym.sym == SDLK_AC_BACK;
}
}  // namespace

bool PointerInput::handleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // the finger already pressed
      Vec2 p = fromWindow(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y), false);
      if (e.type == SDL_MOUSEBUTTONDOWN) press(PointerKind::MouseButton, buttonId(e.button.button), p);
      else release(PointerKind::MouseButton, buttonId(e.button.button), p);
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      moveCursor(fromWindow(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), false));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // the mouse already pressed
      Vec2 p = fromWindow(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true);
      // Finger down, motion and up convert the id in the same way, so later events find the record
      // of the press.
      int id = static_cast<int>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) press(PointerKind::Touch, id, p);
      else if (e.type == SDL_FINGERMOTION) move(PointerKind::Touch, id, p);
      else release(PointerKind::Touch, id, p);
      return true;
    }
    case SDL_KEYUP:
      if (!isBackKey(e.key)) return false;
      pressBack();
      return true;
    case SDL_KEYDOWN:
      // The key press is claimed although nothing happens until the key comes up, so the caller
      // does not treat it as unhandled.
      return isBackKey(e.key);
    default:
      return false;
  }
}

}  // namespace plat
