/*
 * Draws a speed, scales the unit direction by it and hands the x and y parts to the rigid body.
 * The two static helpers let other movers share the draw and the missing-body check.
 */
#include "app/kits/spawner/Mover_SetRigidbodyVelocity.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"

namespace Nuvra::Module::Core {

namespace {
plat::Vec3 unit(plat::Vec3 v) {
  const float l = v.length();
  return l > 1e-6f ? v / l : plat::Vec3{};
}
}  // namespace

float Mover_SetRigidbodyVelocity::DrawSpeed(float moveSpeed, float speedDeviation) {
  // A deviation above moveSpeed can reverse the motion: 1 with deviation 3 gives -2 to 4.
  return moveSpeed + plat::Random::range(-speedDeviation, speedDeviation);
}

bool Mover_SetRigidbodyVelocity::SetVelocity(plat::SceneObject& obj, plat::Vec2 velocity, const char* who) {
  auto* rb = obj.get<plat::RigidBody>();
  if (!rb) {
    plat::Log::error(std::string(who) + ": \"" + obj.path() + "\" has no rigid body");
    return false;
  }
  rb->setVelocity(velocity);
  return true;
}

void Mover_SetRigidbodyVelocity::Move() {
  // Normalised before z is dropped, so direction (3, 0, 4) at speed 5 moves at only 3 in the
  // plane.
  const plat::Vec3 v = unit(direction) * DrawSpeed(moveSpeed, speedDeviation);
  SetVelocity(object(), v.xy(), "Mover_SetRigidbodyVelocity");
}

}  // namespace Nuvra::Module::Core
