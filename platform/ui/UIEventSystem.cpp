/*
 * Turns raw pointer input into enter, exit, down, drag, up and click calls on UI components.
 * pointer() takes the pointer's slot, hit-tests the canvases for the topmost graphic, updates the
 * hover state and then sends what the phase calls for. receiverFrom picks the nearest object with
 * a fitting handler, and send calls the handlers on that object. Slots remember the hovered,
 * pressed, clicked and dragged objects between calls, so an Up is matched with its Down. The world
 * must outlive this object, whose destructor still uses it.
 */
#include "platform/ui/UIEventSystem.h"

#include <tuple>

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIGraphic.h"

namespace plat {

UIEventSystem::UIEventSystem(World& world) : world_(world) {
  canvases_.reserve(64);
  world_.setService<UIEventSystem>(this);
}

UIEventSystem::~UIEventSystem() {
  // Another system may have registered since; its entry is left alone.
  if (world_.service<UIEventSystem>() == this) world_.setService<UIEventSystem>(nullptr);
}

UIEventSystem::PointerState* UIEventSystem::find(int id) {
  for (auto& p : pointers_)
    if (p.used && p.id == id) return &p;
  return nullptr;
}


bool UIEventSystem::isPointerDown(int id) const {
  for (const auto& p : pointers_)
    if (p.used && p.id == id) return p.down;
  return false;
}

int UIEventSystem::pointersDown() const {
  int n = 0;
  for (const auto& p : pointers_)
    if (p.used && p.down) ++n;
  return n;
}

UIEventSystem::PointerState& UIEventSystem::acquire(int id) {
  if (PointerState* p = find(id)) return *p;
  PointerState* slot = nullptr;
  for (auto& p : pointers_)
    if (!p.used) {
      slot = &p;
      break;
    }
  if (!slot)  // more pointers than slots: take over one that is not down
    for (auto& p : pointers_)
      if (!p.down) {
        slot = &p;
        break;
      }
  // With every slot down, the first one is taken over and its press forgotten.
  if (!slot) slot = &pointers_[0];
  *slot = PointerState{};
  slot->used = true;
  slot->id = id;
  return *slot;
}

UIGraphic* UIEventSystem::hitTest(Vec2 screen) {
  canvases_.clear();
  world_.findComponents<Canvas>(canvases_);
  UIGraphic* best = nullptr;
  std::tuple<int, float, int, int> bestKey{};
  for (Canvas* c : canvases_) {
    if (c->drawingCanvas() != c) continue;
    c->refresh();
    Vec2 p;
    if (!c->screenToOutput(screen, p)) continue;
    UIGraphic* top = nullptr;
    // The last graphic that hits wins, so the visiting order decides what counts as on top within
    // a canvas.
    c->forEachGraphic([&](UIGraphic* g, float, bool catches) {
      if (catches && g->raycastTarget && g->hits(p)) top = g;
      return true;
    });
    if (!top) continue;
    Camera* cam = c->space() == DrawSpace::World ? c->camera() : nullptr;
    // Compared from left to right: a screen canvas (1, ...) beats a world canvas (0, ...) at any
    // camera depth; then depth, sorting layer and order decide. On equal keys the later canvas
    // wins through >=.
    std::tuple<int, float, int, int> key{c->space() == DrawSpace::Screen ? 1 : 0, cam ? cam->depth : 0.0f,
                                         c->sortingLayer(), c->sortingOrder};
    if (!best || key >= bestKey) {
      best = top;
      bestKey = key;
    }
  }
  return best;
}

SceneObject* UIEventSystem::topElementAt(Vec2 screen) {
  UIGraphic* g = hitTest(screen);
  return g ? &g->object() : nullptr;
}

bool UIEventSystem::isScreenPointOverUI(Vec2 screen) { return hitTest(screen) != nullptr; }

bool UIEventSystem::isPointerOverUI(int id) {
  PointerState* p = find(id);
  return p && hitTest(p->position) != nullptr;
}

// Searches from the object itself upwards, so the innermost handler gets the event and its
// ancestors do not.
template <class H>
SceneObject* UIEventSystem::receiverFrom(SceneObject* obj) {
  for (SceneObject* o = obj; o; o = o->parent())
    for (Component* c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c)) return o;
  return nullptr;
}

template <class H, class F>
void UIEventSystem::send(SceneObject* obj, F&& call) {
  if (!obj) return;
  // Ids, not pointers: a handler may remove the others at once.
  std::array<ComponentId, 8> ids{};
  std::size_t n = 0;
  for (Component* c : obj->components())
    if (n < ids.size() && c->isActiveAndEnabled() && dynamic_cast<H*>(c)) ids[n++] = c->id();
  // Looked up again before each call: a handler removed or disabled by an earlier one is skipped.
  // At most eight handlers on an object are called.
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = world_.get(ids[i]);
    if (!c || !c->isActiveAndEnabled()) continue;
    call(dynamic_cast<H*>(c));
  }
}

UIPointerEvent UIEventSystem::eventFor(const PointerState& p) const {
  UIPointerEvent e;
  e.pointerId = p.id;
  e.position = p.position;
  e.pressPosition = p.down ? p.pressPosition : p.position;
  e.hit = p.hovered;
  e.pressed = p.pressed;
  return e;
}

// Compares the ancestor chains of the old and new element. Moving between two children of one
// panel exits the first and enters the second, while the panel, being in both chains, hears
// nothing.
void UIEventSystem::updateHover(PointerState& p, SceneObject* hit) {
  SceneObject* old = p.hovered.get();
  if (old == hit) return;
  // Local chains: a handler may send pointer events of its own.
  constexpr std::size_t kDepth = 48;
  std::array<ObjectRef, kDepth> chainOld{}, chainNew{};
  std::size_t nOld = 0, nNew = 0;
  for (SceneObject* o = old; o && nOld < kDepth; o = o->parent()) chainOld[nOld++] = ObjectRef(o);
  for (SceneObject* o = hit; o && nNew < kDepth; o = o->parent()) chainNew[nNew++] = ObjectRef(o);
  // Stored before any handler runs, so a nested pointer event starts from the new state and e.hit
  // already names the new element.
  p.hovered = ObjectRef(hit);
  UIPointerEvent e = eventFor(p);
  auto contains = [](const std::array<ObjectRef, kDepth>& v, std::size_t n, const ObjectRef& r) {
    for (std::size_t i = 0; i < n; ++i)
      if (v[i] == r) return true;
    return false;
  };
  // All exits go out before the first enter, both from the innermost object outwards.
  for (std::size_t i = 0; i < nOld; ++i)
    if (!contains(chainNew, nNew, chainOld[i]))
      send<PointerExitHandler>(chainOld[i].get(), [&](PointerExitHandler* h) { h->onPointerExit(e); });
  for (std::size_t i = 0; i < nNew; ++i)
    if (!contains(chainOld, nOld, chainNew[i]))
      send<PointerEnterHandler>(chainNew[i].get(), [&](PointerEnterHandler* h) { h->onPointerEnter(e); });
}

void UIEventSystem::pointer(int id, Vec2 screen, Phase phase) {
  PointerState& p = acquire(id);
  if (phase == Phase::Down && p.down) pointer(id, screen, Phase::Up);  // a lost up
  p.position = screen;
  // While disabled, only the down state is tracked; nothing is hit-tested or sent.
  if (!enabled) {
    p.down = phase == Phase::Down ? true : phase == Phase::Up ? false : p.down;
    return;
  }
  UIGraphic* g = hitTest(screen);
  SceneObject* hit = g ? &g->object() : nullptr;

  switch (phase) {
    case Phase::Down: {
      // Hover first, so a finger that appears on an element enters it before pressing it.
      updateHover(p, hit);
      p.down = true;
      p.pressPosition = screen;
      // Receivers are chosen before any down handler runs and may differ: a child can take the
      // down while its parent takes the click.
      SceneObject* downTo = receiverFrom<PointerDownHandler>(hit);
      SceneObject* clickTo = receiverFrom<PointerClickHandler>(hit);
      p.clicked = ObjectRef(clickTo);
      p.pressed = ObjectRef(downTo ? downTo : clickTo);
      // Fixed at the press, so a drag keeps reaching the same object after the pointer has left
      // it.
      p.dragged = ObjectRef(receiverFrom<PointerDragHandler>(hit));
      UIPointerEvent e = eventFor(p);
      send<PointerDownHandler>(downTo, [&](PointerDownHandler* h) { h->onPointerDown(e); });
      break;
    }
    case Phase::Move: {
      updateHover(p, hit);
      if (p.down && p.dragged) {
        UIPointerEvent e = eventFor(p);
        send<PointerDragHandler>(p.dragged.get(), [&](PointerDragHandler* h) { h->onPointerDrag(e); });
      }
      break;
    }
    case Phase::Up: {
      updateHover(p, hit);
      if (p.down) {
        // Built while p is still down, so the up and click events carry the press position and the
        // pressed object.
        UIPointerEvent e = eventFor(p);
        p.down = false;
        ObjectRef pressed = p.pressed, clicked = p.clicked;
        // Cleared before sending, so a handler that asks finds the pointer up; the copies above
        // serve the sends.
        p.pressed = p.clicked = p.dragged = {};
        send<PointerUpHandler>(pressed.get(), [&](PointerUpHandler* h) { h->onPointerUp(e); });
        // Looked up after the up handlers, which may have changed the tree. A press on a button's
        // label and a release on its icon both lead to the button, so it is clicked.
        SceneObject* clickNow = receiverFrom<PointerClickHandler>(p.hovered.get());
        if (clickNow && clickNow == clicked.get())
          send<PointerClickHandler>(clickNow, [&](PointerClickHandler* h) { h->onPointerClick(e); });
      }
      // Negative ids, such as the mouse, keep hovering after the release.
      if (id >= 0) updateHover(p, nullptr);  // a lifted finger leaves
      break;
    }
  }
}

}  // namespace plat
