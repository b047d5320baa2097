#pragma once
#include <vector>

#include "app/flow/GameBase.h"
#include "platform/core/Event.h"
#include "platform/core/Sequence.h"

namespace Nuvra::Module::Core {
class TeethGame;
class SwfSimpleAnimator;
class InteractableObject;
}  // namespace Nuvra::Module::Core

namespace Bramblecove {

// The crocodile opens wide: the child knocks the germs off its teeth with the
// hammer, and the friends cheer when the teeth are clean.
class CrocodileBus_Teeth : public Nuvra::Module::Core::GameBase {
 public:
  static constexpr float COMPLETE_DELAY = 4;

  plat::Ref<Nuvra::Module::Core::TeethGame> teethGame;
  std::vector<plat::Ref<Nuvra::Module::Core::SwfSimpleAnimator>> characters;

  void SuccessGame();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void OnGermTouched(Nuvra::Module::Core::InteractableObject* germ);
  plat::Task CComplete();

  plat::Connections subscriptions_;
  bool isSuccess_ = false;
};

}  // namespace Bramblecove
