/*
 * Runs a timed catching game in which the spawner throws up fish and junk and the child taps them.
 * Activation prepares the spawner and plays the intro; the spawner and the timer start together
 * when the intro ends. The spawner's signals drive the rest: creation decides between fish and
 * junk in isCorrect, and touch and destruction read that choice back. The timer's end leads to
 * SuccessGame, which stops the spawner and completes the stage after a delay.
 */
#include "app/games/lesser_panda/LesserPanda_Fish.h"

#include <memory>

#include "app/util/NuvraExtensionMethod.h"
#include "app/effects/NuvraEffect.h"
#include "app/effects/Sign.h"
#include "app/games/lesser_panda/LesserPandaSound.h"
#include "app/kits/spawner/PositionGetter.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/Tweens.h"

namespace Bramblecove {

namespace Core = Nuvra::Module::Core;

namespace {

// The object's own sprite wins over one on its children; callers must expect null.
plat::Sprite* SpriteOf(plat::SceneObject& obj) {
  if (auto* s = obj.get<plat::Sprite>()) return s;
  return obj.getInChildren<plat::Sprite>();
}

void Bling(plat::Vec3 p) {
  if (auto* fx = Nuvra::NuvraEffect::Instance()) fx->ShowBling({p.x, p.y}, 1.2f, 1.7f, 0, 1);
}

}  // namespace

void LesserPanda_Fish::onCreate() {
  if (auto* t = gameTimer.get()) {
    t->maxTime = gamePlayTime;
    t->ResetTimer();
    t->timeEndCallback.add(this, [this] { SuccessGame(); });
  } else {
    plat::Log::error("LesserPanda_Fish " + object().path() + ": no game timer; play never ends by itself");
  }
  if (auto* ui = timerUI.get()) {
    ui->SetTimer(gameTimer.get());
    // Shown when play begins.
    Core::NuvraExtensionMethod::SetChildrenAlpha(ui->object(), 0);
  }
  if (auto* c = fishCountText.get()) c->SetScore(0);
}

void LesserPanda_Fish::onEnable() {
  auto* c = interactableController.get();
  if (!c) return;
  subscriptions_ += c->onObjCreated.connect(this, &LesserPanda_Fish::OnObjCreated);
  subscriptions_ += c->onObjTouch.connect(this, &LesserPanda_Fish::OnObjTouch);
  subscriptions_ += c->onObjDestroy.connect(this, &LesserPanda_Fish::OnObjDestroy);
}

void LesserPanda_Fish::onDisable() { subscriptions_.reset(); }

// The spawner gets its area here but is not set going until CIntro ends, so nothing can be caught
// during the intro.
void LesserPanda_Fish::Activate() {
  GameBase::Activate();
  if (auto* c = interactableController.get()) {
    auto getter = std::make_shared<Core::PositionGetter_RandomPointInBounds>();
    if (auto* range = fishGenRange.get()) getter->SetBounds(Core::PositionGetter_RandomPointInBounds::BoundsOf(*range));
    else plat::Log::error("LesserPanda_Fish " + object().path() + ": no spawn area; fish come at the origin");
    c->Initialize(getter);
  } else {
    plat::Log::error("LesserPanda_Fish " + object().path() + ": no spawner; nothing to catch");
  }
  startSequence(CIntro());
}

// The moves are started and not awaited; the waits beside them are chosen to cover them, as with
// 1.8 s for the 1.5 s walk. Play begins after 2 + 1.8 + 1.5 + 0.3 = 5.6 s, so a longer move needs
// a longer wait.
plat::Task LesserPanda_Fish::CIntro() {
  LesserPandaSound::Play("jump_loop");
  if (auto* b = bossPanda.get()) b->Play("hidden");
  for (auto& p : pandas)
    if (p) p->Play("hidden");
  for (auto& c : characters)
    if (c) c->Play("indian");
  if (charactersParent) plat::moveTo(charactersParent.get(), charactersStopPosition, 2);
  co_await plat::seconds(2);

  if (tovik) plat::moveTo(&tovik->object(), tovikPosition, 1.5f);
  if (brell) plat::moveTo(&brell->object(), brellPosition, 1.5f);
  co_await plat::seconds(1.8f);

  if (auto* b = bossPanda.get()) b->Play("howl");
  LesserPandaSound::Stop("jump_loop");
  LesserPandaSound::Play("indian");
  for (auto& p : pandas)
    if (p) p->Play("idle");
  co_await plat::seconds(1.5f);

  if (auto* b = bossPanda.get()) b->Play("idle");
  co_await plat::seconds(0.3f);

  if (auto* ui = timerUI.get()) Core::NuvraExtensionMethod::FadeChildren(ui->object(), 1, 0.5f);
  playing_ = true;
  if (auto* t = gameTimer.get()) t->StartTimer();
  if (auto* c = interactableController.get()) c->Play();
  LesserPandaSound::Play("start_fishing");
  LesserPandaSound::Append("touch_fish");
}

void LesserPanda_Fish::OnObjCreated(InteractableObject* obj) {
  LesserPandaSound::Play("jump_fish");
  plat::SceneObject& o = obj->object();
  // The draw settles what the object is for its whole life. A fish keeps its own picture and
  // splashes as it comes out; junk gets a random wrong picture, if there are any, and no splash.
  if (plat::Random::value() < FISH_CHANCE) {
    obj->isCorrect = true;
    MakeSplash(o.position());
    return;
  }
  obj->isCorrect = false;
  if (!wrongSprites.empty()) {
    if (plat::Sprite* s = SpriteOf(o)) s->setPicture(Core::NuvraExtensionMethod::SelectRandom(wrongSprites));
  }
  // Multiplies the scale the object already has, so differences in size between spawned objects
  // survive.
  o.setLocalScale(o.localScale() * JUNK_SCALE);
}

void LesserPanda_Fish::OnObjTouch(InteractableObject* obj) {
  // A caught fish stays on screen while it flies to the counter; without this check a second tap
  // would count it again.
  if (!obj || obj->IsDie || obj->object().isDestroying()) return;
  if (obj->isCorrect) {
    Catch(obj);
    return;
  }
  // The position is read before the object is destroyed, and the sign is an object of its own
  // placed there.
  const plat::Vec3 at = obj->object().position();
  if (Core::Sign* sign = Core::Sign::CreateSignObject()) {
    sign->object().setPosition(at);
    sign->object().setLocalScale({SIGN_SCALE, SIGN_SCALE, 1});
  }
  world().destroy(&obj->object());
}

void LesserPanda_Fish::Catch(InteractableObject* obj) {
  ++curFishCount;
  // Called ahead of the flight because IsDie is what keeps later taps and the destroy handler from
  // treating this fish as still in play.
  obj->Die();
  plat::SceneObject* o = &obj->object();
  // A sorting group, where there is one, gets the order in place of the sprite, lifting the fish
  // to CAUGHT_ORDER for its flight.
  if (auto* g = o->get<plat::SortingGroup>()) g->sortingOrder = CAUGHT_ORDER;
  else if (plat::Sprite* s = SpriteOf(*o)) s->sortingOrder = CAUGHT_ORDER;
  Bling(o->position());
  plat::killTweens(o);
  // The flight is the tweens' alone: the jump's body would pull the fish off its way.
  if (auto* rb = o->get<plat::RigidBody>()) {
    rb->setVelocity({0, 0});
    rb->setGravityScale(0);
  }
  // The goal takes x and y from the counter but keeps the fish's own depth. Without a counter the
  // goal is where the fish already is, so it fades on the spot.
  plat::Vec3 goal = o->position();
  if (auto* counter = fishCountText.get()) {
    const plat::Vec3 c = counter->object().position();
    goal = {c.x, c.y, goal.z};
  }
  // kAxisW limits the tween to alpha, so the zeros given for red, green and blue do not darken the
  // fish as it fades.
  if (plat::Sprite* s = SpriteOf(*o))
    plat::tweenColor(
        s, [](const plat::Sprite& x) { return x.color; }, [](plat::Sprite& x, plat::Color c) { x.color = c; },
        plat::Color{0, 0, 0, 0}, FLY_TIME, plat::kAxisW)
        .ease(plat::Ease::InSine)
        .tag(o);
  plat::moveTo(o, goal, FLY_TIME).ease(plat::Ease::InSine).tag(o);
  // The delayed call holds a reference, not the pointer, because the fish may be destroyed before
  // FLY_TIME is over.
  plat::ObjectRef ref(o);
  plat::delayedCall(FLY_TIME, [ref] {
    if (plat::SceneObject* x = ref.get())
      if (!x->isDestroying()) x->world().destroy(x);
  });
  // The number goes up at the tap, not when the fish reaches the counter.
  if (auto* counter = fishCountText.get()) counter->SetScore(curFishCount);
}

// Splashes for a fish that goes uncaught; junk and caught fish vanish without one.
void LesserPanda_Fish::OnObjDestroy(InteractableObject* obj) {
  if (obj && obj->isCorrect && !obj->IsDie) MakeSplash(obj->object().position());
}

void LesserPanda_Fish::MakeSplash(plat::Vec3 at) {
  plat::SceneObject* tmpl = waterEffectTemplate.get();
  if (!tmpl) return;
  plat::SceneObject* splash = plat::copyObject(*tmpl, plat::Placement{&object(), at, std::nullopt});
  if (!splash) return;
  // The template may be kept switched off in the scene, so the copy is switched on explicitly.
  splash->setActive(true);
  ++splashes_;
  plat::ObjectRef ref(splash);
  plat::delayedCall(SPLASH_TIME, [ref] {
    if (plat::SceneObject* x = ref.get())
      if (!x->isDestroying()) x->world().destroy(x);
  });
}

void LesserPanda_Fish::SuccessGame() {
  // Both the timer and a call by name can end the game; the second one must not praise the child
  // or complete the stage again.
  if (ended_) return;
  ended_ = true;
  playing_ = false;
  if (auto* c = interactableController.get()) c->Stop();
  if (auto* fx = Nuvra::NuvraEffect::Instance()) {
    fx->ShowTwinkleOnScreen();
    fx->ShowPraise();
  }
  if (auto* ui = timerUI.get()) Core::NuvraExtensionMethod::FadeChildren(ui->object(), 0, 0.5f);
  plat::Ref<LesserPanda_Fish> self(this);
  // Linked to the stage's object and checked through self, so a stage removed during the delay is
  // not completed.
  plat::delayedCall(COMPLETE_DELAY, [self] {
    if (self) self->Complete();
  }).link(&object());
}

}  // namespace Bramblecove
