/*
 * Runs one animal's quiz from the friends' entrance to the answer card. Activate locks the inputs
 * and starts CIntro, which unlocks them once the question is queued; from then on a tap on the
 * animal shows the hint bubble, a wrong card makes the friends look sorry, and a right one leads
 * to Success. Success locks everything again and starts CWin, which reveals the name and calls
 * Complete, the signal GuessWho waits for to go on to the next sub-stage. The won_ flag is shared
 * by all these paths and keeps late taps, drops and timers from disturbing the ending.
 */
#include "app/games/guess_who/GuessWho_Animal.h"

#include "app/tables/DataManager.h"
#include "app/core/GameManager.h"
#include "app/util/NuvraExtensionMethod.h"
#include "app/util/Util.h"
#include "app/effects/EffectSprites.h"
#include "app/effects/NuvraEffect.h"
#include "app/effects/Sign.h"
#include "app/games/guess_who/GuessWhoFeedback.h"
#include "app/input/DragItem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace Bramblecove {

using namespace Nuvra::Module::Core;

namespace {

// An unassigned animator is skipped, so the stage still plays through without one of its
// characters.
void PlayAnim(const plat::Ref<SwfSimpleAnimator>& animator, const char* name) {
  if (SwfSimpleAnimator* a = animator.get()) a->Play(name);
}

}  // namespace

void GuessWho_Animal::onCreate() {
  if (DragGame_OneTarget* game = dragGame.get()) game->DisappearItem(DragGame::EItemAppearType::Instantly);
  // The bubble and the card wait unseen until their moment.
  if (plat::SceneObject* b = bubble.get()) NuvraExtensionMethod::SetChildrenAlpha(*b, 0);
  if (plat::SceneObject* card = animalAnswer.get()) card->setActive(false);
}

void GuessWho_Animal::onEnable() {
  if (UserInput* input = mainAnimalInput.get())
    subscriptions_ += input->onPressed.connect([this](const UserInputEventData&) { OnAnimalPressed(); });
  if (DragGame_OneTarget* game = dragGame.get()) {
    subscriptions_ += game->itemSelected.connect(this, &GuessWho_Animal::OnItemSelected);
    subscriptions_ += game->itemFail.connect(this, &GuessWho_Animal::OnItemFail);
    subscriptions_ += game->itemWrong.connect(this, &GuessWho_Animal::OnItemWrong);
    subscriptions_ += game->itemSuccess.connect(this, &GuessWho_Animal::OnItemSuccess);
  }
}

void GuessWho_Animal::onDisable() { subscriptions_.reset(); }

// The tap on the animal and the dragging of cards are switched together, so the intro and the
// ending cannot leave just one of them working.
void GuessWho_Animal::SetInputsLive(bool live) {
  if (UserInput* input = mainAnimalInput.get()) input->setEnabled(live);
  // Hidden items would otherwise be draggable during the intro.
  if (DragGame_OneTarget* game = dragGame.get()) game->setEnabled(live);
}

void GuessWho_Animal::Activate() {
  GameBase::Activate();
  won_ = false;
  PlayAnim(mainAnimal, "back_idle");
  SetInputsLive(false);
  startSequence(CIntro());
}

plat::Task GuessWho_Animal::CIntro() {
  PlayAnim(tovik, "jump_in");
  co_await plat::seconds(1.0f);
  GuessWhoFeedback::Play("start_quiz_tovik");
  PlayAnim(brell, "jump_in");
  // QUIZ_START_TIME counts from the start of the intro, and one second of it has already passed.
  co_await plat::seconds(QUIZ_START_TIME - 1.0f);
  // Tovik may still be talking: Brell takes her turn after him.
  GuessWhoFeedback::Append("start_quiz_brell");
  GuessWhoFeedback::Append("question_first");
  if (DragGame_OneTarget* game = dragGame.get()) game->AppearItem(DragGame::EItemAppearType::Fade);
  // Success is also registered as a method by name, so it may have run during the waits above; the
  // inputs then have to stay locked.
  if (!won_) {
    SetInputsLive(true);
    ShowIdleHand(true);
  }
}

// Aims the hand from the first right card to the animal. The index is checked against the current
// items before use, and without any target the hand stays hidden even when asked to show.
void GuessWho_Animal::ShowIdleHand(bool on) {
  Nuvra::IdleHandGuide* guide = idleHand.get();
  DragGame_OneTarget* game = dragGame.get();
  if (!guide) return;
  if (on && game && !game->successItemIndexes.empty()) {
    const int right = game->successItemIndexes.front();
    if (right >= 0 && right < static_cast<int>(game->curDraggableItems.size()))
      if (DragItem* item = game->curDraggableItems[static_cast<std::size_t>(right)].get())
        guide->target = plat::ObjectRef(&item->object());
    if (UserInput* animal = mainAnimalInput.get()) guide->dragTo = plat::ObjectRef(&animal->object());
  }
  guide->object().setActive(on && guide->target);
}

void GuessWho_Animal::OnAnimalPressed() {
  if (isHintShowing || won_) return;
  ShowHintBubbleWithSound();
}

void GuessWho_Animal::ShowHintBubbleWithSound() {
  isHintShowing = true;
  // A bubble still fading out has a pending CClearHint. Left running, it would reset isHintShowing
  // while the new hint is up, and a tap could then start the hint over.
  clearHint_.stop();
  if (AudioClipActivator* eff = animalEff.get()) eff->PlayClip();
  if (plat::SceneObject* b = bubble.get()) {
    b->setActive(true);
    NuvraExtensionMethod::FadeChildren(*b, 1.0f, HINT_FADE_TIME);
  }
  hintTimer_.stop();
  hintTimer_ = startSequence(CHintTimer());
}

plat::Task GuessWho_Animal::CHintTimer() {
  co_await plat::seconds(HINT_SHOW_TIME);
  hintTimer_ = {};  // this sequence is ending; HideHintBubble must not stop it
  HideHintBubble();
}

// Also called by Success when no hint is up, where it only fades an already clear bubble. The flag
// is not reset here but after the fade, so taps during the fade-out are ignored.
void GuessWho_Animal::HideHintBubble() {
  hintTimer_.stop();
  // FadeChildren kills the bubble's running fades before it starts its own.
  if (plat::SceneObject* b = bubble.get()) NuvraExtensionMethod::FadeChildren(*b, 0.0f, HINT_FADE_TIME);
  clearHint_.stop();
  clearHint_ = startSequence(CClearHint());
}

plat::Task GuessWho_Animal::CClearHint() {
  co_await plat::seconds(HINT_FADE_TIME);
  isHintShowing = false;
}

void GuessWho_Animal::OnItemSelected(const DragEventData&) { GuessWhoFeedback::Play("tap"); }

void GuessWho_Animal::OnItemFail(const DragEventData&) { GuessWhoFeedback::Play("wrong"); }

// The friends' faces fall for a moment (where their scene gives them a "sad"
// pose), then they hop back up: a wrong card is never the end of anything.
void GuessWho_Animal::LookSorry() {
  plat::Ref<GuessWho_Animal> self(this);
  for (const plat::Ref<SwfSimpleAnimator>* who : {&tovik, &brell}) {
    SwfSimpleAnimator* a = who->get();
    if (!a || !a->GetAnim("sad")) continue;
    const SwfSimpleAnimation* now = a->curAnim();
    if (now && now->animName == "sad") continue;  // already sorry: its perking up is on the way
    a->Play("sad");
    plat::Ref<SwfSimpleAnimator> ref(a);
    // By the time this runs the stage may be gone or won, or the friend may have moved on to
    // another pose. Only a friend still sad hops back, so the "hand" pose of the ending is not
    // overwritten.
    plat::delayedCall(SAD_TIME, [self, ref] {
      SwfSimpleAnimator* x = ref.get();
      if (!self || self->won_ || !x || !x->curAnim() || x->curAnim()->animName != "sad") return;
      x->Play("jump_in");
    }).link(&object());
  }
}

void GuessWho_Animal::OnItemWrong(const DragEventData& data) {
  GuessWhoFeedback::Play("wrong");
  LookSorry();
  plat::Vec2 at;
  // The sound and the sad faces come first, so a drag without a usable point loses only the sign.
  if (!GuessWhoFeedback::DropPoint(data, at)) return;
  if (Sign* sign = Sign::CreateSignObject()) {
    // The stage's "wrong" is already sounding.
    sign->playClip = false;
    sign->object().setPosition({at.x, at.y, 0});
    sign->object().setParent(&object(), true);
  }
}

void GuessWho_Animal::OnItemSuccess(const DragEventData& data) {
  if (won_) return;
  plat::Vec2 at;
  if (GuessWhoFeedback::DropPoint(data, at)) GuessWhoFeedback::Bling(at);
  GuessWhoFeedback::Play("correct");
  if (plat::Collider* c = data.dragObj.get()) c->object().setActive(false);
  Success();
}

void GuessWho_Animal::Success() {
  if (won_) return;
  // Set before anything else, so a second call returns at once and cannot start another CWin,
  // which would call Complete twice.
  won_ = true;
  GuessWhoFeedback::Play("hello");
  Nuvra::NuvraEffect::Instance()->ShowTwinkleOnScreen();
  HideHintBubble();
  if (DragGame_OneTarget* game = dragGame.get()) game->DisappearItem(DragGame::EItemAppearType::Fade);
  if (plat::Sprite* s = shelf.get()) Nuvra::FadeSprite(s, 0, SHELF_FADE_TIME);
  SetInputsLive(false);
  ShowIdleHand(false);
  PlayAnim(mainAnimal, "dance");
  PlayAnim(tovik, "hand");
  PlayAnim(brell, "hand");
  startSequence(CWin());
}

plat::Task GuessWho_Animal::CWin() {
  co_await plat::seconds(ANSWER_TIME);
  for (const plat::Ref<SwfSimpleAnimator>* who : {&mainAnimal, &tovik, &brell})
    if (SwfSimpleAnimator* a = who->get()) a->object().setActive(false);
  GuessWhoFeedback::Play("animal_name");
  if (AudioClipActivator* name = animalAnswerSound.get()) name->PlayClip();
  if (plat::Image* dark = Util::CreateDarkObj("WorldUI", -2, 0.6f)) dark->object().setParent(&object());
  if (plat::Text* text = animalAnswerText.get()) text->text = DataManager::GetWord(animalAnswerKey, GameManager::Language());
  if (plat::SceneObject* card = animalAnswer.get()) {
    card->setActive(true);
    NuvraExtensionMethod::ScaleAnimation(*card);
  }
  // ANSWER_TIME and COMPLETE_TIME both count from Success, so only their difference is left to
  // wait while the card is shown.
  co_await plat::seconds(COMPLETE_TIME - ANSWER_TIME);
  Complete();
}

}  // namespace Bramblecove
