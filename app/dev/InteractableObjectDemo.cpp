/*
 * Connects a spawner's touch and death signals to damage, removal and a catch count, then starts
 * it with random positions inside an area. Reaching the goal stops the spawner.
 */
#include "app/dev/InteractableObjectDemo.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace Nuvra::Module::Core {

void InteractableObjectDemo::onEnable() {
  InteractableObjectController* c = controller.get();
  if (!c) return;
  subscriptions_ += c->onObjTouch.connect([](InteractableObject* o) {
    if (!o->IsDie) o->TakeDamage(1);
  });
  subscriptions_ += c->onObjDie.connect([this](InteractableObject* o) {
    world().destroy(&o->object());
    // Once done, the short circuit keeps caught from rising, though dead copies are still removed
    // above. With a goal of 5, the fifth death passes this line.
    if (done_ || ++caught < goal) return;
    done_ = true;
    if (InteractableObjectController* ctl = controller.get()) {
      ctl->Stop();
      ctl->DestroyAllWithFade(0.5f);
    }
    if (plat::SceneObject* sign = doneSign.get()) sign->setActive(true);
    plat::Log::info("InteractableObjectDemo: caught " + std::to_string(caught));
  });
}

void InteractableObjectDemo::onDisable() {
  subscriptions_.reset();
}

void InteractableObjectDemo::onStart() {
  InteractableObjectController* c = controller.get();
  if (!c) {
    plat::Log::error("InteractableObjectDemo: no spawner");
    return;
  }
  if (plat::SceneObject* sign = doneSign.get()) sign->setActive(false);
  // Without a spawn collider, the default-constructed bounds are used.
  Bounds3 area;
  if (plat::Collider* a = spawnArea.get()) area = PositionGetter_RandomPointInBounds::BoundsOf(*a);
  c->Initialize(std::make_shared<PositionGetter_RandomPointInBounds>(area));
  c->Play();
}

}  // namespace Nuvra::Module::Core
