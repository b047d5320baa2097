#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace Nuvra::Module::Core {

// Like Mover_SetRigidbodyVelocity, aimed at the target's present position.
class Mover_SetRigidbodyVelocityToward : public plat::Component {
 public:
  plat::ObjectRef target;
  float moveSpeed = 1;
  float speedDeviation = 0;

  void Move();

 protected:
  void onStart() override { Move(); }
};

}  // namespace Nuvra::Module::Core
