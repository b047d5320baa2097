#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Nuvra::Module::Core {

// Gives its object's 2D rigid body one velocity when play begins (and on each
// Move): the direction's unit vector times the speed, varied by ± speedDeviation.
class Mover_SetRigidbodyVelocity : public plat::Component {
 public:
  plat::Vec3 direction{0, -1, 0};
  float moveSpeed = 1;
  float speedDeviation = 0;

  void Move();
  // moveSpeed with a uniform draw in [-speedDeviation, speedDeviation] added.
  static float DrawSpeed(float moveSpeed, float speedDeviation);
  // Sets the velocity of obj's rigid body; false (and an error line) without one.
  static bool SetVelocity(plat::SceneObject& obj, plat::Vec2 velocity, const char* who);

 protected:
  void onStart() override { Move(); }
};

}  // namespace Nuvra::Module::Core
