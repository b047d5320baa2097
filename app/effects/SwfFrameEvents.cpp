/*
 * Listens to the clip's frame changes, lets the derived class judge each new frame, and on a match
 * runs the author's callbacks before the code event.
 */
#include "app/effects/SwfFrameEvents.h"

#include <algorithm>

#include "platform/clip/ClipController.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

void SwfFrameEventBase::onStart() {
  plat::ClipController* player = object().get<plat::ClipController>();
  // A nonzero token means the subscription exists, so a second start does not double it.
  if (!player || token_ != 0) return;
  player_ = player;
  token_ = player->frameChanged.add(this, [this](int f) {
    plat::ClipController* p = player_.get();
    if (p && Matches(f, p->frameCount())) Raise();
  });
}

void SwfFrameEventBase::Raise() {
  // A callback may destroy this object; the event then reads as gone.
  plat::Ref<SwfFrameEventBase> self(this);
  onFrameReached.invoke();
  if (self) frameReached.raise();
}

bool SwfFrameListEvent::Matches(int f, int) const {
  // An empty list matches no frame.
  return std::find(frames.begin(), frames.end(), f) != frames.end();
}

}  // namespace Nuvra::Module::Core
