/*
 * Turns raw pointer events into down, move and up calls on the UI event system, with touches and
 * mouse sharing one id range.
 */
#include "platform/ui/UIInputLink.h"

#include "platform/ui/UIEventSystem.h"

namespace plat {

int UIInputLink::uiPointerId(const PointerAction& p) {
  switch (p.kind) {
    case PointerKind::Touch:
      return p.id;
    case PointerKind::MouseButton:
      // Button 0 gives -1 and button 1 gives -2, clear of touch ids from 0 up.
      return -1 - p.id;
    case PointerKind::MouseCursor:
      break;
  }
  return -1;
}

// The handler keeps ui by reference, so ui must outlive the link.
UIInputLink::UIInputLink(UIEventSystem& ui, PointerInput& input)
    : connection_(input.raw, [&ui](PointerPhase phase, const PointerPtr& p) {
        if (!p) return;
        const int id = uiPointerId(*p);
        switch (phase) {
          case PointerPhase::Press:
            ui.pointerDown(id, p->position);
            break;
          case PointerPhase::Move:
            ui.pointerMove(id, p->position);
            break;
          case PointerPhase::Release:
            ui.pointerUp(id, p->position);
            break;
        }
      }) {}

}  // namespace plat
