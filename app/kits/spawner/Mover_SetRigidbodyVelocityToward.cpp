/*
 * Aims once per Move, so a target that moves later is not followed. Without a target the body
 * keeps its velocity; a target at the same spot gives a zero velocity.
 */
#include "app/kits/spawner/Mover_SetRigidbodyVelocityToward.h"

#include "app/kits/spawner/Mover_SetRigidbodyVelocity.h"
#include "platform/core/Log.h"

namespace Nuvra::Module::Core {

void Mover_SetRigidbodyVelocityToward::Move() {
  plat::SceneObject* t = target.get();
  if (!t) {
    plat::Log::error("Mover_SetRigidbodyVelocityToward: \"" + object().path() + "\" has no target");
    return;
  }
  const plat::Vec3 d = t->position() - object().position();
  const float l = d.length();
  const plat::Vec3 u = l > 1e-6f ? d / l : plat::Vec3{};
  const float speed = Mover_SetRigidbodyVelocity::DrawSpeed(moveSpeed, speedDeviation);
  Mover_SetRigidbodyVelocity::SetVelocity(object(), (u * speed).xy(), "Mover_SetRigidbodyVelocityToward");
}

}  // namespace Nuvra::Module::Core
