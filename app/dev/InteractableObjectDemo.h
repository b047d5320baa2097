#pragma once
#include "app/kits/spawner/InteractableObjectController.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace plat {
class Collider;
}

namespace Nuvra::Module::Core {

// Drives a spawner in a development scene: copies appear at random points of
// an area, a tap damages what it hits, dead copies are removed, and after
// `goal` catches the spawner stops, fades the rest out and shows a sign.
class InteractableObjectDemo : public plat::Component {
 public:
  plat::Ref<InteractableObjectController> controller;
  plat::Ref<plat::Collider> spawnArea;
  int goal = 5;
  plat::ObjectRef doneSign;

  int caught = 0;
  bool IsDone() const { return done_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onStart() override;

 private:
  bool done_ = false;
  plat::Connections subscriptions_;
};

}  // namespace Nuvra::Module::Core
