#pragma once
#include "app/kits/spawner/InteractableObject.h"
#include "platform/core/Component.h"

namespace plat {
class RigidBody;
}

namespace Nuvra::Module::Core {

// A jump out of the water and back: a velocity up and to a random side when
// play begins, the fish turned along its flight every frame, and destroyed
// once it falls below the height it started at. A dead fish is left alone.
class Mover_Fish : public plat::Component {
 public:
  float moveSpeed = 5;
  float speedDeviation = 0;

  float WaterLine() const { return waterLine_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  plat::Ref<plat::RigidBody> rb_;
  plat::Ref<InteractableObject> interactable_;
  float waterLine_ = 0;
};

}  // namespace Nuvra::Module::Core
