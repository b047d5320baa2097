#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Nuvra::Module::Core {

// Base of every stage of a game scene.
class GameBase : public plat::Component {
 public:
  plat::Event<> complete;
  bool IsComplete() const { return isComplete_; }

  virtual void Activate();
  virtual void DeActivate();
  // Not guarded: a second call raises complete again.
  void Complete();

 private:
  bool isComplete_ = false;
};

}  // namespace Nuvra::Module::Core
