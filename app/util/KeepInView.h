#pragma once
#include "platform/core/Component.h"

namespace Nuvra::Module::Core {

// Marks an object a child must see on every screen shape (a character the
// voice names, a drop target). It does nothing while the app runs; the content
// check fails when a marked object, a touch area or a button lies outside the
// view at 4:3, 16:9 or 21:9. Touch areas and buttons need no mark.
class KeepInView : public plat::Component {
 public:
  // The object waits off-stage until code brings it in (walkers): the check
  // wants it wholly outside the view instead, on the widest screen too.
  bool offStage = false;
};

}  // namespace Nuvra::Module::Core
