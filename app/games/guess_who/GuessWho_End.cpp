/*
 * Runs the closing party, which ends by the clock and not by anything the child does: activation
 * starts the voices and a countdown of gameEndTime seconds that completes the stage. Taps arrive
 * through subscriptions held while the stage is enabled. Animals and characters share TryAction,
 * which judges by the current animation whether a new action may begin, and a short sequence per
 * action then sends the animator back to its dance.
 */
#include "app/games/guess_who/GuessWho_End.h"

#include <string>

#include "app/games/guess_who/GuessWhoFeedback.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Bramblecove {

using namespace Nuvra::Module::Core;

void GuessWho_End::onEnable() {
  for (std::size_t i = 0; i < animalInputs.size(); ++i)
    if (UserInput* input = animalInputs[i].get())
      subscriptions_ += input->onPressed.connect([this, i](const UserInputEventData&) { OnAnimalPressed(i); });
  for (std::size_t i = 0; i < characterInputs.size(); ++i)
    if (UserInput* input = characterInputs[i].get())
      subscriptions_ += input->onPressed.connect([this, i](const UserInputEventData&) { OnCharacterPressed(i); });
}

void GuessWho_End::onDisable() { subscriptions_.reset(); }

void GuessWho_End::Activate() {
  GameBase::Activate();
  GuessWhoFeedback::Play("end_1");
  GuessWhoFeedback::Append("end_2");
  GuessWhoFeedback::Play("ending");
  startSequence(CEnd());
}

plat::Task GuessWho_End::CEnd() {
  co_await plat::seconds(gameEndTime);
  Complete();
}

// True means the action has begun; both callers play their sound on true alone, so a refused tap
// is silent too.
bool GuessWho_End::TryAction(const plat::Ref<UserInput>& input, const std::string& animName) {
  UserInput* in = input.get();
  if (!in || IsComplete()) return false;
  auto* animator = in->object().get<SwfSimpleAnimator>();
  if (!animator) {
    plat::Log::error("GuessWho_End: no animator on " + in->object().path());
    return false;
  }
  SwfSimpleAnimation* cur = animator->curAnim();
  if (cur && cur->animName != "dance") return false;  // an action is running
  animator->Play(animName);
  startSequence(CAction(plat::Ref<SwfSimpleAnimator>(animator)));
  return true;
}

// Holds the animator by Ref and looks it up again after the wait, as it may be gone by then.
plat::Task GuessWho_End::CAction(plat::Ref<SwfSimpleAnimator> animator) {
  co_await plat::seconds(ACTION_TIME);
  if (SwfSimpleAnimator* a = animator.get()) a->Play("dance");
}

void GuessWho_End::OnAnimalPressed(std::size_t index) {
  const int r = plat::Random::range(0, ENDING_ACTIONS);
  if (!TryAction(animalInputs[index], "ending" + std::to_string(r))) return;
  // An animal beyond the sound list, such as index 4, still acts but makes no sound.
  if (index < std::size(ANIMAL_SOUNDS)) GuessWhoFeedback::Play(ANIMAL_SOUNDS[index]);
}

void GuessWho_End::OnCharacterPressed(std::size_t index) {
  if (!TryAction(characterInputs[index], "jump")) return;
  if (index < std::size(CHARACTER_SOUNDS)) GuessWhoFeedback::Play(CHARACTER_SOUNDS[index]);
}

}  // namespace Bramblecove
