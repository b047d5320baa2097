#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/TypeRegistry.h"

namespace plat {
class CircleCollider;
}

namespace Nuvra::Module::Core {

// A line of points to pass in one continuous drag; lifting the finger before
// the last one starts it over. Points may be passed in any order; only the
// reported pointer positions are tested, not the path between them.
class Cutting : public plat::Component {
 public:
  // Added to each point object when the game is created.
  class CuttingPoint : public plat::Component {
   public:
    bool isCut = false;
    plat::Ref<plat::CircleCollider> col;
    // The position (z ignored) lies inside the collider's bounding box.
    bool IsPassThrough(plat::Vec3 position) const;
  };

  std::vector<plat::ObjectRef> cuttingPointObjects;
  float cuttingPointRadius = 0.2f;
  std::vector<plat::Ref<CuttingPoint>> cuttingPoints;
  int currentCutCount = 0;

  plat::Event<CuttingPoint*> partialComplete;
  plat::Event<> completed;
  // Listeners wired by the scene's author; called after the code listeners.
  plat::Callbacks authorCompleted;

  bool isComplete() const { return isComplete_; }
  int maxCutCount() const { return static_cast<int>(cuttingPoints.size()); }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void OnDrag(const plat::PointerPtr& pointer);
  void OnRelease(const plat::PointerPtr& pointer);

  bool isComplete_ = false;
  plat::Connections pointer_;
};

}  // namespace Nuvra::Module::Core
