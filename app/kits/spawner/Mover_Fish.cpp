/*
 * Launches the object once in onStart, then each frame turns it along its velocity and checks its
 * height against the start. Once IsDie is set, neither happens any more.
 */
#include "app/kits/spawner/Mover_Fish.h"

#include <cmath>

#include "app/kits/spawner/Mover_SetRigidbodyVelocity.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"

namespace Nuvra::Module::Core {

void Mover_Fish::onStart() {
  rb_ = plat::Ref<plat::RigidBody>(object().get<plat::RigidBody>());
  interactable_ = plat::Ref<InteractableObject>(object().get<InteractableObject>());
  const float x = plat::Random::range(-1.0f, 1.0f);
  // With y fixed at 2 and x within 1 of zero, the launch stays within about 27 degrees of
  // vertical.
  const plat::Vec2 dir = plat::Vec2{x, 2}.normalized();
  Mover_SetRigidbodyVelocity::SetVelocity(object(), dir * Mover_SetRigidbodyVelocity::DrawSpeed(moveSpeed, speedDeviation),
                                          "Mover_Fish");
  waterLine_ = object().position().y;
  // Flying left turns the object past 90 degrees, up to about 117 at launch; mirroring y keeps its
  // upper side up.
  if (x < 0) {
    plat::Vec3 s = object().localScale();
    s.y = -s.y;
    object().setLocalScale(s);
  }
}

void Mover_Fish::onFrame() {
  if (InteractableObject* io = interactable_.get())
    if (io->IsDie) return;
  if (plat::RigidBody* rb = rb_.get()) {
    const plat::Vec2 v = rb->velocity();
    if (v.x != 0 || v.y != 0) object().setRotation(std::atan2(v.y, v.x) * plat::kRad2Deg);
  }
  if (object().position().y < waterLine_ && !object().isDestroying()) world().destroy(&object());
}

}  // namespace Nuvra::Module::Core
