#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace plat {
class ClipController;
}

namespace Nuvra::Module::Core {

// Plays the clip on its object forth and back without end: once forward, and
// each time it stops, once in the other direction from that direction's start.
class SwfYoyo : public plat::Component {
 protected:
  void onStart() override;

 private:
  plat::Ref<plat::ClipController> player_;
  plat::EventToken token_ = 0;
};

}  // namespace Nuvra::Module::Core
