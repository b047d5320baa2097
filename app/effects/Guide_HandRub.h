#pragma once
#include "app/effects/Guide.h"
#include "platform/core/SceneObject.h"

namespace Nuvra::Module::Core {

// A hand that rubs from dest1 to dest2 and back over animTime.
class Guide_HandRub : public Guide {
 public:
  plat::ObjectRef icon;
  plat::ObjectRef dest1;
  plat::ObjectRef dest2;
  float animTime = 1;
  // Kept for scene files; the loop has no pause.
  float loopDelay = 0;

  void Rub();
  void RubLoop();

 protected:
  void StartLoop() override { RubLoop(); }

 private:
  bool AppendStroke(plat::TweenSequence& seq, plat::SceneObject* hand);
};

}  // namespace Nuvra::Module::Core
