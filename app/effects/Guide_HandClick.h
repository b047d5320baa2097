#pragma once
#include "app/effects/Guide.h"
#include "platform/core/SceneObject.h"

namespace Nuvra::Module::Core {

// A hand that presses: scales to animScale and back over animTime.
class Guide_HandClick : public Guide {
 public:
  plat::ObjectRef icon;
  float animTime = 0.7f;
  float animScale = 0.9f;
  // Kept for scene files; the loop has no pause.
  float loopDelay = 0;

  void Click();
  void ClickLoop();

 protected:
  void StartLoop() override { ClickLoop(); }

 private:
  void AppendPress(plat::TweenSequence& seq, plat::SceneObject* hand);
};

}  // namespace Nuvra::Module::Core
