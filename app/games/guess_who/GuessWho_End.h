#pragma once
#include <vector>

#include "app/flow/GameBase.h"
#include "app/effects/SwfSimpleAnimator.h"
#include "app/input/UserInput.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace Bramblecove {

// Ending: the child taps the animals and the two friends for a fixed time;
// each tap starts a short action while the one tapped is dancing.
class GuessWho_End : public Nuvra::Module::Core::GameBase {
 public:
  static constexpr float ACTION_TIME = 1.9f;
  static constexpr int ENDING_ACTIONS = 4;
  static constexpr const char* ANIMAL_SOUNDS[] = {"horse", "cat", "dog", "pig"};
  static constexpr const char* CHARACTER_SOUNDS[] = {"ending_brell", "ending_tovik"};

  // In the order of their sounds: horse, cat, dog, pig.
  std::vector<plat::Ref<Nuvra::Module::Core::UserInput>> animalInputs;
  // Brell first, then Tovik.
  std::vector<plat::Ref<Nuvra::Module::Core::UserInput>> characterInputs;
  float gameEndTime = 20.0f;

  void Activate() override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  plat::Task CEnd();
  plat::Task CAction(plat::Ref<Nuvra::Module::Core::SwfSimpleAnimator> animator);
  void OnAnimalPressed(std::size_t index);
  void OnCharacterPressed(std::size_t index);
  // Runs the action when the animator on the input's object is free.
  bool TryAction(const plat::Ref<Nuvra::Module::Core::UserInput>& input, const std::string& animName);

  plat::Connections subscriptions_;
};

}  // namespace Bramblecove
