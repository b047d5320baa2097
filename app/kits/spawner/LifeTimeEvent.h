#pragma once
#include "platform/core/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace Nuvra::Module::Core {

// Calls the author's startEvent once, when play begins.
class LifeTimeEvent : public plat::Component {
 public:
  plat::Callbacks startEvent;

 protected:
  void onStart() override { startEvent.invoke(); }
};

}  // namespace Nuvra::Module::Core
