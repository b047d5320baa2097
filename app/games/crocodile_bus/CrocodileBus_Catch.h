#pragma once
#include <vector>

#include "app/flow/GameBase.h"
#include "app/kits/movement/CharacterMovement.h"
#include "platform/core/Event.h"
#include "platform/core/Sequence.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace plat {
class Collider;
}
namespace Saporina {
class SmoothSlider;
}
namespace Nuvra::Module::Core {
class InteractableObject;
class InteractableObjectController;
class UserInput;
}  // namespace Nuvra::Module::Core

namespace Bramblecove {

// The catching stages: the child holds a finger on the field and the catcher
// walks there; food that lands in it fills the bar, junk only shows the wrong
// sign. The fish and meat stages differ in the few rules below.
class CrocodileBus_Catch : public Nuvra::Module::Core::GameBase {
 public:
  struct Rules {
    const char* startSound;
    bool startSoundBeforeSpawner;
    const char* createdSound;  // may be null
    bool randomRotation;
    float junkScale;
    bool catchOnlyFalling;
    float wrongSignScale;
    const char* moveSound;
    int maxCount;
  };
  static constexpr float FOOD_CHANCE = 0.6f;
  static constexpr float FADE_OUT_TIME = 0.7f;
  static constexpr float COMPLETE_DELAY = 3;

  plat::Ref<Nuvra::Module::Core::InteractableObjectController> interactableController;
  plat::Ref<Nuvra::Module::Core::CharacterMovement> characterMovement;
  plat::Ref<Nuvra::Module::Core::UserInput> input;
  // The spawn area; registered as fishGenRange or meatGenRange.
  plat::Ref<plat::Collider> genRange;
  plat::Ref<Saporina::SmoothSlider> slider;
  std::vector<plat::Asset<plat::Picture>> wrongSprites;

  plat::Ref<plat::Collider> characterColl;
  bool prevCharacterMoveRight = true;

  void Activate() override;
  void SuccessGame();
  const Rules& rules() const { return rules_; }
  // Food caught so far.
  int CaughtFood() const { return caughtFood_; }

 protected:
  explicit CrocodileBus_Catch(const Rules& rules) : rules_(rules) {}
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  void OnCreated(Nuvra::Module::Core::InteractableObject* item);
  void OnMoved(plat::Vec3 d);
  void OnStateChanged(Nuvra::Module::Core::CharacterMovement::ECharacterMovementState s);
  void Catch(Nuvra::Module::Core::InteractableObject& item);
  plat::Task CComplete();

  Rules rules_;
  std::vector<plat::Ref<Nuvra::Module::Core::InteractableObject>> caught_;
  plat::Connections subscriptions_;
  int caughtFood_ = 0;
  bool isSuccess_ = false;
};

}  // namespace Bramblecove
