#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace plat {
class Collider;
}

namespace Nuvra::Module::Core {

namespace detail {
// Takes the engine's destruction hook under another name, so the object's
// public event can be called onDestroy.
class DestroyHookBase : public plat::Component {
 protected:
  virtual void OnDestroyHook() = 0;

 private:
  void onDestroy() final { OnDestroyHook(); }
};
}  // namespace detail

// Carried by every spawned thing that can be tapped, caught or cleaned: a
// small health counter with damage, death and destruction events, and
// whether catching it is right.
class InteractableObject : public detail::DestroyHookBase {
 public:
  bool isCorrect = true;
  int health = 1;
  bool IsDie = false;
  // The object's own collider, found when it is created.
  plat::Ref<plat::Collider> Range;

  plat::Event<InteractableObject*> onTakeDamage;
  plat::Event<InteractableObject*> onDie;
  plat::Event<InteractableObject*> onDestroy;

  int MaxHealth() const { return maxHealth_; }
  float HealthRate() const { return maxHealth_ == 0 ? 0.0f : static_cast<float>(health) / maxHealth_; }

  // Sets MaxHealth and health.
  void Initialize(int maxHealth);
  // Sets MaxHealth only.
  void SetMaxHealth(int maxHealth) { maxHealth_ = maxHealth; }
  // health = max(health - damage, 0), then onTakeDamage; at 0 it dies.
  void TakeDamage(int damage);
  // Marks it dead and raises onDie, once: a second call does nothing. The
  // object stays until the game destroys it.
  void Die();

 protected:
  void onCreate() override;
  void OnDestroyHook() override;

 private:
  int maxHealth_ = 1;
};

}  // namespace Nuvra::Module::Core
