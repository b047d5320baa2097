#pragma once
#include "app/effects/RenderObject.h"
#include "app/kits/spawner/InteractableObject.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"

namespace Saporina {

// A bubble holding a picture or clip; bursts after MaxHealth hits.
class Bubble : public Nuvra::Module::Core::detail::DestroyHookBase {
 public:
  // The bubble's own picture.
  plat::ObjectRef bubble;
  // What the bubble holds.
  plat::Ref<Nuvra::Module::Core::RenderObject> item;
  bool isCorrect = true;
  int MaxHealth = 0;
  int health = 0;

  plat::Event<Bubble*> onPop;
  plat::Event<Bubble*> onDestroy;

  // health / MaxHealth within [0, 1]; 0 when MaxHealth is 0.
  float healthRate() const;

  void SetItem(const Nuvra::Module::Core::RenderAsset& asset);
  void InitHealth(int maxHealth);
  // One health less, both pictures faded to healthRate; at 0 or below it pops.
  void Hit();
  // onPop, then DestroyBubble().
  void Pop();
  // onDestroy, then the object goes. Once: later calls do nothing.
  void DestroyBubble();

  bool IsGone() const { return gone_; }

 protected:
  void OnDestroyHook() override;

 private:
  bool gone_ = false;
};

}  // namespace Saporina
