/*
 * Runs the throwing stage from tutorial to win. The first tutorial tap removes the dimmed screen,
 * shows the monkey and throws at once; after that onFrame starts a volley at the top of each jump.
 * Volleys ask the controller for items, and its events come back to OnCreated, which launches an
 * item, and OnTouched, which scores it. A full slider calls SuccessGame(), which stops the
 * throwing and completes the stage after a delay. The monkey's body, cached in Activate(), drives
 * both the timing and the direction of the throws.
 */
#include "app/games/dodi_dozodo/DodiDozodo_Catch.h"

#include <algorithm>
#include <memory>

#include "app/audio/AudioController.h"
#include "app/util/Util.h"
#include "app/effects/NuvraEffect.h"
#include "app/effects/Sign.h"
#include "app/effects/SmoothSlider.h"
#include "app/input/UserInput.h"
#include "app/kits/spawner/InteractableObject.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "app/kits/spawner/PositionGetter.h"
#include "platform/clip/ClipController.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace Bramblecove {

using namespace Nuvra::Module::Core;

namespace {
void Bling(plat::Vec2 at) {
  if (Nuvra::NuvraEffect* fx = Nuvra::NuvraEffect::Instance()) fx->ShowBling(at, 1.2f, 1.7f, 0, 1);
}
}  // namespace

void DodiDozodo_Catch::Play(const char* key) {
  if (AudioController* audio = AudioController::Instance()) audio->PlayClipByKey(key);
}

void DodiDozodo_Catch::onEnable() {
  if (InteractableObjectController* c = interactableController.get()) {
    subscriptions_ += c->onObjCreated.connect([this](InteractableObject* o) { OnCreated(o); });
    subscriptions_ += c->onObjTouch.connect([this](InteractableObject* o) { OnTouched(o); });
  }
  if (Saporina::SmoothSlider* s = slider.get()) subscriptions_ += s->onFullCharged.connect([this] { SuccessGame(); });
}

void DodiDozodo_Catch::onDisable() {
  subscriptions_.reset();
  tutorial_.reset();
  volleys_.clear();
}

void DodiDozodo_Catch::Activate() {
  GameBase::Activate();
  Play("lets_catch");
  plat::SceneObject* m = monkey.get();
  monkeyRigidbody = m ? m->get<plat::RigidBody>() : nullptr;
  // No spawn position is needed, since OnCreated moves each item to the monkey.
  if (InteractableObjectController* c = interactableController.get())
    c->Initialize(std::make_shared<PositionGetter_None>());
  if (UserInput* in = tutorialInput.get()) {
    tutorial_ = in->onPressed.connect([this](const UserInputEventData& e) { OnTutorial(e); });
  }
  // The tap that ends the tutorial lands on the touch area under the dimmed screen.
  if (plat::Image* dark = Util::CreateDarkObj("WorldUI", 0, 0.6f)) {
    dark->raycastTarget = false;
    // Joining the list lets OnTutorial destroy the overlay along with the scene's own tutorial
    // objects.
    tutorialObjects.emplace_back(&dark->object());
  }
  if (m) m->setActive(false);
  if (plat::ClipController* c = characters.get()) c->stop();
}

void DodiDozodo_Catch::OnTutorial(const UserInputEventData&) {
  // Disconnecting first makes one tap enough: later ones cannot start extra volleys, and
  // InTutorial() is false from here on.
  tutorial_.reset();
  if (UserInput* in = tutorialInput.get()) Bling(in->object().position().xy());
  for (auto it = tutorialObjects.rbegin(); it != tutorialObjects.rend(); ++it)
    if (plat::SceneObject* o = it->get()) world().destroy(o);
  tutorialObjects.clear();
  if (plat::SceneObject* m = monkey.get()) m->setActive(true);
  if (plat::ClipController* c = characters.get()) c->play(false);
  StartThrowVolley();
}

void DodiDozodo_Catch::onFrame() {
  plat::RigidBody* body = monkeyRigidbody.get();
  if (!body) return;
  const plat::Vec2 v = body->velocity();
  // The top of a jump is where the vertical speed turns from up to down between two frames. With
  // 0.4 and then -0.1 a volley starts; at -0.3 in the next frame nothing happens, because the
  // previous speed is already negative.
  if (prevMonkeyVelocity.y > 0 && v.y < 0) {
    if (!isSuccessGame) {
      StartThrowVolley();
    } else if (!monkeyDestroyed) {
      monkeyDestroyed = true;
      if (plat::SceneObject* m = monkey.get()) m->setActive(false);
    }
  }
  prevMonkeyVelocity = v;
}

void DodiDozodo_Catch::StartThrowVolley() {
  // Finished volleys are dropped here so the list does not grow with each jump. Running ones stay,
  // because volleys may overlap and SuccessGame() has to stop them all.
  volleys_.erase(std::remove_if(volleys_.begin(), volleys_.end(), [](const plat::SequenceRef& s) { return !s.running(); }),
                 volleys_.end());
  volleys_.push_back(startSequence(CThrow()));
}

int DodiDozodo_Catch::RunningVolleys() const {
  return static_cast<int>(
      std::count_if(volleys_.begin(), volleys_.end(), [](const plat::SequenceRef& s) { return s.running(); }));
}

plat::Task DodiDozodo_Catch::CThrow() {
  // The upper bound is exclusive, as in the index pick below, so a volley has 8 or 9 shots and
  // lasts at most 9 × 0.2 = 1.8 seconds.
  const int shots = plat::Random::range(8, 10);
  Play("throw");
  for (int i = 0; i < shots; ++i) {
    // Fetched again for each shot, since the controller may disappear during the wait.
    InteractableObjectController* c = interactableController.get();
    if (!c) co_return;
    InteractableObject* tmpl = nullptr;
    // About seven shots in ten are bananas. With no junk listed all of them are, which also keeps
    // the index pick away from an empty list.
    if (plat::Random::value() < correctRatio || wrongObjects.empty()) {
      tmpl = correctObject.get();
    } else {
      tmpl = wrongObjects[static_cast<std::size_t>(plat::Random::range(0, static_cast<int>(wrongObjects.size())))].get();
    }
    c->CreateNewObject(tmpl);
    co_await plat::seconds(SHOT_INTERVAL);
  }
}

void DodiDozodo_Catch::OnCreated(InteractableObject* item) {
  if (!item) return;
  plat::SceneObject& o = item->object();
  o.setParent(&object(), true);
  plat::SceneObject* m = monkey.get();
  if (m) o.setPosition(m->position());
  if (auto* body = o.get<plat::RigidBody>()) {
    plat::Vec2 mv = monkeyRigidbody ? monkeyRigidbody.get()->velocity() : plat::Vec2{};
    // The throw follows the monkey's motion with a random tilt up or down. Normalizing leaves only
    // the direction, so the monkey's own speed does not matter: (1.5, -0.1) with a tilt of 1.1
    // gives (1.5, 1.0), which at speed 4 becomes about (3.3, 2.2).
    plat::Vec2 dir = mv + plat::Vec2{0, 1} * plat::Random::range(-2.0f, 2.0f);
    body->setVelocity(dir.normalized() * throwSpeed);
  }
  // Each half turn takes 0.5 to 1.5 seconds and adds to the last; the link ends the spin with the
  // item.
  plat::localRotateTo(&o, 180, plat::Random::range(1.0f, 3.0f) * 0.5f)
      .loops(100, plat::LoopType::Incremental)
      .link(&o);
}

void DodiDozodo_Catch::OnTouched(InteractableObject* item) {
  // An item already on its way out must not score a second time.
  if (!item || item->object().isDestroying()) return;
  plat::SceneObject& o = item->object();
  const plat::Vec3 at = o.position();
  if (item->isCorrect) {
    Play("game_2_success");
    Bling(at.xy());
    if (Saporina::SmoothSlider* s = slider.get()) s->AddProgress(1.0f / successCount, 0.3f);
  } else {
    Play("game_2_fail");
    if (Sign* sign = Sign::CreateSignObject()) {
      sign->object().setParent(&object(), false);
      sign->object().setPosition(at);
    }
  }
  world().destroy(&o);
}

void DodiDozodo_Catch::SuccessGame() {
  if (isSuccessGame) return;
  isSuccessGame = true;
  if (InteractableObjectController* c = interactableController.get()) c->DestroyAllWithFade(1);
  // Volleys still waiting between shots would otherwise throw new items after the field has been
  // cleared.
  for (plat::SequenceRef& s : volleys_) s.stop();
  volleys_.clear();
  if (Nuvra::NuvraEffect* fx = Nuvra::NuvraEffect::Instance()) {
    fx->ShowTwinkleOnScreen();
    fx->ShowPraise();
  }
  plat::Ref<DodiDozodo_Catch> self(this);
  plat::delayedCall(COMPLETE_DELAY, [self] {
    if (self && !self->IsComplete()) self->Complete();
  }).link(&object());
}

}  // namespace Bramblecove
