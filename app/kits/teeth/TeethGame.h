#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/kits/spawner/InteractableObject.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "app/kits/spawner/PositionGetter.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/scene/TypeRegistry.h"

namespace plat {
class Collider;
class SkeletalFigure;
}  // namespace plat

namespace Nuvra::Module::Core {

class UserInput;
struct UserInputEventData;

// Germs wander over the teeth; each press on the germ area swings the hammer
// there and every germ under the pointer loses one health and fades. The
// game is complete once no germ is left. Uses the InteractableObjectController
// on the same object for copying, touching and keeping the germs.
class TeethGame : public plat::Component {
 public:
  plat::Event<> onComplete;
  plat::Event<> onHammerAction;
  // Listeners wired by the scene's author; called after the code listeners.
  plat::Callbacks authorComplete;

  int germCount = 15;
  int germHealth = 2;
  std::vector<plat::Ref<InteractableObject>> germTemplates;
  // The germ area: germs appear inside its bounds and presses on its
  // UserInput swing the hammer.
  plat::Ref<plat::Collider> germMoveRange;
  // Shown only while it swings; its parent object is moved to the press.
  plat::Ref<plat::SkeletalFigure> hammer;
  std::string hammerAnimName = "2";

  InteractableObjectController* InteractableController() const { return controller_.get(); }
  // True once onComplete was raised (it is raised once).
  bool IsComplete() const { return complete_; }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onStart() override;

 private:
  void OnAreaPressed(const UserInputEventData& data);
  void OnGermTouch(InteractableObject* germ);
  void OnGermDie(InteractableObject* germ);
  void OnGermDestroy(InteractableObject* germ);
  void OnHammerCompleted(int track, const std::string& name);

  plat::Ref<InteractableObjectController> controller_;
  std::shared_ptr<PositionGetter_RandomPointInBounds> germPlaces_;
  plat::Ref<UserInput> areaInput_;
  plat::Connections subscriptions_;
  plat::Connection hammerDone_;
  bool complete_ = false;
  bool created_ = false;  // germs made once, when play begins
};

}  // namespace Nuvra::Module::Core
