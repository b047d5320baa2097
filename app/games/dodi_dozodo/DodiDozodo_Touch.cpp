/*
 * Turns paced taps into jumps and ends the stage after the twentieth. Activate dims the screen and
 * sets up an idle timer; the input's onSuccess event then leads to OnJump, which clears the
 * dimming, animates the characters, sends up a peeking monkey and counts, while onActionEnd leads
 * to OnQuake for the shaking. When the count reaches its limit, SuccessGame runs a timed sequence
 * that plays the ending and calls Complete. The won_ flag is a latch shared by both paths: once it
 * is set, further taps add no jumps and a second ending cannot start.
 */
#include "app/games/dodi_dozodo/DodiDozodo_Touch.h"

#include <algorithm>

#include "app/audio/AudioController.h"
#include "app/timers/Shake.h"
#include "app/timers/ScaleAnimation.h"
#include "app/timers/Timer.h"
#include "app/util/Util.h"
#include "app/effects/SwfSimpleAnimator.h"
#include "app/input/UserInput_Continuous.h"
#include "platform/clip/ClipController.h"
#include "platform/clip/FrameClip.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneError.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace Bramblecove {

using namespace Nuvra::Module::Core;

// The child order under the parent gives each position its index. The history is cleared together
// with the list, because remembered indexes only mean something for the list they were drawn from.
void DodiDozodo_Touch::onCreate() {
  camera_ = plat::Camera::main(world());
  monkeyPositions.clear();
  if (plat::SceneObject* parent = monkeyPositionParent.get())
    for (std::size_t i = 0; i < parent->childCount(); ++i) monkeyPositions.emplace_back(parent->child(i));
  prevRndMonkeyPositionIndexes.clear();
}

// Connected here and dropped in onDisable, so switching the component off and on leaves one
// handler per event. With a second set, every tap would count twice and the stage would end after
// ten taps.
void DodiDozodo_Touch::onEnable() {
  UserInput_Continuous* in = input.get();
  if (!in) return;
  subscriptions_ += in->onSuccess.connect([this](const UserInputEventData& e) { OnJump(e); });
  subscriptions_ += in->onActionEnd.connect([this](const UserInputEventData& e) { OnQuake(e); });
}

void DodiDozodo_Touch::onDisable() {
  subscriptions_.reset();
}

void DodiDozodo_Touch::Play(const std::string& key) {
  if (AudioController* audio = AudioController::Instance()) audio->PlayClipByKey(key);
}

void DodiDozodo_Touch::Activate() {
  GameBase::Activate();
  Play("lets_touch");
  // The taps go to the input behind the dimmed screen, so the overlay must not catch them.
  if (plat::Image* dark = Util::CreateDarkObj("Default", 0, 0.6f)) {
    dark->raycastTarget = false;
    tutorialObjects.emplace_back(&dark->object());
  }
  // Added only when no timer is held, so a repeated Activate does not stack a second callback.
  // When the 3 seconds run out the characters start to pulse, and the next jump stops them.
  if (!idleTimer) {
    Timer* t = object().add<Timer>();
    t->maxTime = IDLE_TIME;
    t->ResetTimer();
    t->timeEndCallback.add(this, [this] { SetPulse(true); });
    idleTimer = t;
  }
}

void DodiDozodo_Touch::HideTutorial() {
  for (auto it = tutorialObjects.rbegin(); it != tutorialObjects.rend(); ++it)
    if (plat::SceneObject* o = it->get()) world().destroy(o);
  tutorialObjects.clear();
}

void DodiDozodo_Touch::SetPulse(bool on) {
  for (auto& ref : jumpCharacters)
    if (plat::ClipController* c = ref.get())
      if (auto* pulse = c->object().get<ScaleAnimation>()) on ? pulse->Play() : pulse->Stop();
}

void DodiDozodo_Touch::OnJump(const UserInputEventData&) {
  if (won_) return;
  HideTutorial();
  SetPulse(false);
  if (Timer* t = idleTimer.get()) t->StartTimer();
  ShowRandomMonkey();
  for (auto& ref : jumpCharacters) {
    plat::ClipController* c = ref.get();
    if (!c) continue;
    // The animator may sit on the clip's own object or on the character above it.
    SwfSimpleAnimator* anim = c->object().get<SwfSimpleAnimator>();
    if (!anim && c->object().parent()) anim = c->object().parent()->get<SwfSimpleAnimator>();
    if (anim) anim->Play(JUMP_ANIMATION);
    c->gotoAndPlay(0);
  }
  // The count comes last, so the 20th jump still animates and sends up its monkey before 20 >= 20
  // starts the ending.
  if (++curJumpCount >= jumpCompleteCount) SuccessGame();
}

void DodiDozodo_Touch::OnQuake(const UserInputEventData&) {
  if (plat::Camera* cam = camera_.get()) ShakeExtension::Shake(cam->object(), QUAKE_TIME);
  if (plat::SceneObject* b = banana.get()) ShakeExtension::Shake(*b, QUAKE_TIME);
}

int DodiDozodo_Touch::PickMonkeyPositionIndex() {
  const int n = static_cast<int>(monkeyPositions.size());
  if (n == 0) return -1;
  auto recent = [this](int i) {
    return std::find(prevRndMonkeyPositionIndexes.begin(), prevRndMonkeyPositionIndexes.end(), i) !=
           prevRndMonkeyPositionIndexes.end();
  };
  // With five or fewer positions every one may be excluded: a repeat is
  // better than drawing for ever.
  const bool exclude = static_cast<std::size_t>(n) > RECENT_PEEKS;
  // At most five indexes are remembered, so with six or more positions one is always free and the
  // loop can end. With exactly six the order becomes fixed: after 0, 1, 2, 3, 4 only 5 is free,
  // then 0 is forgotten and is the only choice, and so on.
  int index = plat::Random::range(0, n);
  while (exclude && recent(index)) index = plat::Random::range(0, n);
  prevRndMonkeyPositionIndexes.push_back(index);
  if (prevRndMonkeyPositionIndexes.size() > RECENT_PEEKS) prevRndMonkeyPositionIndexes.pop_front();
  return index;
}

void DodiDozodo_Touch::ShowRandomMonkey() {
  plat::SceneObject* tmpl = hintMonkey.get();
  const int index = PickMonkeyPositionIndex();
  if (!tmpl || index < 0) return;
  plat::SceneObject* at = monkeyPositions[static_cast<std::size_t>(index)].get();
  if (!at) return;
  plat::SceneObject* monkey = nullptr;
  // A failed copy costs only this peek. OnJump counts after this call, so an exception escaping
  // from here would lose the jump as well.
  try {
    monkey = plat::copyObject(*tmpl, at);
  } catch (const plat::SceneError& e) {
    plat::Log::error(std::string("DodiDozodo_Touch: cannot copy the peeking monkey: ") + e.what());
    return;
  }
  monkey->setLocalPosition({0, 0, 0});
  monkey->setLocalRotation(0);
  monkey->setActive(true);
  plat::ObjectRef ref(monkey);
  // Up in 0.2 s, a wait of 0.5 s and down in 0.2 s: a peek lasts 0.9 s, so quick taps can have
  // several copies on screen, each destroying itself through its own reference.
  plat::sequence()
      .append(plat::localMoveYTo(monkey, PEEK_HEIGHT, 0.2f))
      .appendInterval(0.5f)
      .append(plat::localMoveYTo(monkey, 0, 0.2f))
      .onComplete([ref] {
        if (plat::SceneObject* o = ref.get()) plat::World::current().destroy(o);
      })
      .link(monkey);
}

void DodiDozodo_Touch::SuccessGame() {
  if (won_) return;
  won_ = true;
  Play("game_1_end");
  if (UserInput_Continuous* in = input.get()) in->setEnabled(false);
  if (Timer* t = idleTimer.get()) t->StopTimer();
  SetPulse(false);
  // The callbacks below run up to 5.7 seconds later, when the stage or its objects may be gone, so
  // they hold references and test them before use.
  plat::Ref<DodiDozodo_Touch> self(this);
  plat::SceneObject* monkey = endMonkey.get();
  if (monkey) monkey->setActive(true);
  if (monkey && monkeyEndMovePosition) {
    plat::ObjectRef monkeyRef(monkey);
    // The move takes 1 second and the monkey is hidden at 5.2, which leaves the eating clip about
    // 4.2 seconds to be seen.
    plat::moveTo(monkey, monkeyEndMovePosition.get()->position(), 1).link(monkey).onComplete([self, monkeyRef] {
      plat::SceneObject* m = monkeyRef.get();
      if (!self || !m || !self->endMonkeyEatClip) return;
      auto* clip = m->get<plat::FrameClip>();
      auto* player = m->get<plat::ClipController>();
      if (!clip || !player) return;
      clip->setClip(self->endMonkeyEatClip);
      player->setLoopMode(plat::ClipLoopMode::Once);
      player->play(true);
    });
  }
  // Times count from the start of the sequence, not from the previous step. The cleared banana
  // appears at 5.0, before the old one goes at 5.2, so there is no moment without either.
  plat::sequence()
      .insertCallback(1.0f,
                      [self] {
                        if (!self) return;
                        for (auto& ref : self->jumpCharacters)
                          if (plat::ClipController* c = ref.get()) c->object().setActive(false);
                        if (SwfSimpleAnimator* ch = self->character.get()) ch->Play(DISAPPOINT_ANIMATION);
                      })
      .insertCallback(5.0f,
                      [self] {
                        if (!self) return;
                        if (plat::SceneObject* o = self->clearBanana.get()) o->setActive(true);
                      })
      .insertCallback(5.2f,
                      [self] {
                        if (!self) return;
                        if (SwfSimpleAnimator* ch = self->character.get()) ch->object().setActive(false);
                        if (plat::SceneObject* o = self->banana.get()) o->setActive(false);
                        if (plat::SceneObject* o = self->endMonkey.get()) o->setActive(false);
                      })
      .insertCallback(5.7f,
                      [self] {
                        if (self && !self->IsComplete()) self->Complete();
                      })
      .link(&object());
}

}  // namespace Bramblecove
