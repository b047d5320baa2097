#pragma once
#include "app/flow/GameBase.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"

namespace Bramblecove {

// The crocodile sets off to the right; the stage hands over after a few
// seconds while the crocodile is still on its way.
class CrocodileBus_Walk : public Nuvra::Module::Core::GameBase {
 public:
  static constexpr float WALK_DISTANCE = 30;
  static constexpr float WALK_TIME = 5;
  static constexpr float COMPLETE_DELAY = 3;

  // Should not sit under the stage: the walk goes on after the stage is done.
  plat::ObjectRef crocodile;

  void Activate() override;

 private:
  plat::Task CComplete();
};

}  // namespace Bramblecove
