#pragma once
#include "app/effects/Guide.h"
#include "platform/core/SceneObject.h"

namespace Nuvra::Module::Core {

// A mask travelling over a cutting line to uncover it, with an icon shown
// meanwhile. The loop moves the mask down (height to −height), the one-shot up
// (height to 3 × height).
class Guide_Cut : public Guide {
 public:
  static constexpr float height = 2;

  plat::ObjectRef icon;
  plat::ObjectRef mask;
  float moveTime = 1.5f;
  float loopDelay = 0.5f;
  float moveStartDelay = 0.5f;
  float moveEndDelay = 0.5f;

  void Play();
  void PlayLoop();

 protected:
  void StartLoop() override { PlayLoop(); }

 private:
  void AppendTravel(plat::TweenSequence& seq, plat::SceneObject* maskObj, float by, bool showIcon);
};

}  // namespace Nuvra::Module::Core
