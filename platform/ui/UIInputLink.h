#pragma once
#include "platform/core/Event.h"
#include "platform/input/PointerInput.h"

namespace plat {

class UIEventSystem;

// Feeds the pointer source's raw stream (which ignores the game's input
// switch) into a UI event system, for as long as the link lives. The raw
// stream is raised before the game's events, so a game listener asking
// "is this pointer over UI" sees the UI's view of the same event.
class UIInputLink {
 public:
  UIInputLink(UIEventSystem& ui, PointerInput& input);
  UIInputLink(const UIInputLink&) = delete;
  UIInputLink& operator=(const UIInputLink&) = delete;

  // A touch by its id; a mouse button by -1 - its button (the primary is -1);
  // the bare cursor by -1.
  static int uiPointerId(const PointerAction& p);

 private:
  Connection connection_;
};

}  // namespace plat
