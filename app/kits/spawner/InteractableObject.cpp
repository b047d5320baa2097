/*
 * Counts health down to zero and passes each change on as an event carrying the object itself.
 * TakeDamage raises onTakeDamage before a fatal hit leads to Die, whose IsDie flag keeps onDie
 * from being raised again by later hits.
 */
#include "app/kits/spawner/InteractableObject.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace Nuvra::Module::Core {

void InteractableObject::onCreate() {
  Range = plat::Ref<plat::Collider>(object().get<plat::Collider>());
  health = maxHealth_;
}

void InteractableObject::OnDestroyHook() { onDestroy.raise(this); }

void InteractableObject::Initialize(int maxHealth) {
  maxHealth_ = maxHealth;
  health = maxHealth;
}

void InteractableObject::TakeDamage(int damage) {
  health = std::max(health - damage, 0);
  onTakeDamage.raise(this);
  if (health == 0) Die();
}

void InteractableObject::Die() {
  if (IsDie) return;
  IsDie = true;
  onDie.raise(this);
}

}  // namespace Nuvra::Module::Core
