#pragma once
// Author-wired callbacks raised when the frame clip on the same object reaches
// a frame. They test every frame change the clip reports, so a looping clip
// raises them once per loop.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/scene/TypeRegistry.h"

namespace plat {
class ClipController;
}

namespace Nuvra::Module::Core {

// Base of the three: subscribes when play begins, unsubscribes when destroyed.
class SwfFrameEventBase : public plat::Component {
 public:
  // Set by the author in scene files.
  plat::Callbacks onFrameReached;
  // For code: raised right after the author's callbacks.
  plat::Event<> frameReached;

 protected:
  void onStart() override;
  // Whether the clip's new current frame is one this event waits for.
  virtual bool Matches(int frame, int frameCount) const = 0;

 private:
  void Raise();
  plat::Ref<plat::ClipController> player_;
  plat::EventToken token_ = 0;
};

class SwfFrameEvent : public SwfFrameEventBase {
 public:
  int frame = 1;

 protected:
  bool Matches(int f, int) const override { return f == frame; }
};

class SwfFrameListEvent : public SwfFrameEventBase {
 public:
  std::vector<int> frames;

 protected:
  bool Matches(int f, int) const override;
};

// The last frame: current frame + 1 = frame count (every change on a one-frame clip).
class SwfEndEvent : public SwfFrameEventBase {
 protected:
  bool Matches(int f, int count) const override { return f + 1 == count; }
};

}  // namespace Nuvra::Module::Core
