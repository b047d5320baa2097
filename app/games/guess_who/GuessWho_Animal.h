#pragma once
#include <string>

#include "app/audio/AudioClipActivator.h"
#include "app/flow/GameBase.h"
#include "app/effects/IdleHandGuide.h"
#include "app/effects/SwfSimpleAnimator.h"
#include "app/input/DragEventData.h"
#include "app/input/UserInput.h"
#include "app/kits/drag/DragGame_OneTarget.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"

namespace Bramblecove {

// Quiz turn of one animal: it stands with its back to the child, who may tap
// it for a hint (its cry and a bubble) and drags the matching item onto it to
// see who it is.
class GuessWho_Animal : public Nuvra::Module::Core::GameBase {
 public:
  static constexpr float QUIZ_START_TIME = 3.0f;
  static constexpr float HINT_SHOW_TIME = 5.0f;
  static constexpr float HINT_FADE_TIME = 0.4f;
  static constexpr float ANSWER_TIME = 2.5f;
  // How long the friends look sorry after a wrong card, before they perk up.
  static constexpr float SAD_TIME = 1.2f;
  static constexpr float SHELF_FADE_TIME = 0.5f;
  static constexpr float COMPLETE_TIME = 5.5f;

  plat::Ref<Nuvra::Module::Core::SwfSimpleAnimator> tovik;
  plat::Ref<Nuvra::Module::Core::SwfSimpleAnimator> brell;
  plat::Ref<Nuvra::Module::Core::SwfSimpleAnimator> mainAnimal;
  plat::ObjectRef bubble;
  plat::ObjectRef animalAnswer;
  plat::Ref<plat::Text> animalAnswerText;
  std::string animalAnswerKey;
  plat::Ref<Nuvra::Module::Core::AudioClipActivator> animalAnswerSound;
  plat::Ref<Nuvra::Module::Core::AudioClipActivator> animalEff;
  plat::Ref<Nuvra::Module::Core::UserInput> mainAnimalInput;
  plat::Ref<Nuvra::Module::Core::DragGame_OneTarget> dragGame;
  // Shows, once the child has been still a while, the right item carried onto
  // the animal (its object stays off until the items are out); none without it.
  plat::Ref<Nuvra::IdleHandGuide> idleHand;
  // The shelf the items stand on: it goes with them once the animal is found.
  plat::Ref<plat::Sprite> shelf;
  // --- run time
  bool isHintShowing = false;

  void Activate() override;
  void ShowHintBubbleWithSound();
  void HideHintBubble();
  void Success();
  bool IsWon() const { return won_; }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  plat::Task CIntro();
  plat::Task CHintTimer();
  plat::Task CClearHint();
  plat::Task CWin();
  void OnAnimalPressed();
  void OnItemSelected(const Nuvra::Module::Core::DragEventData& data);
  void OnItemFail(const Nuvra::Module::Core::DragEventData& data);
  void OnItemWrong(const Nuvra::Module::Core::DragEventData& data);
  void LookSorry();
  void ShowIdleHand(bool on);
  void OnItemSuccess(const Nuvra::Module::Core::DragEventData& data);
  void SetInputsLive(bool live);

  plat::SequenceRef hintTimer_, clearHint_;
  plat::Connections subscriptions_;
  bool won_ = false;
};

}  // namespace Bramblecove
