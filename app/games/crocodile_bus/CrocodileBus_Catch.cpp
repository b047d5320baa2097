/*
 * Runs a stage in which the player steers a character into spawned items, with sounds, target
 * count and scales taken from rules_. onEnable connects the mover, bar and spawner, and Activate
 * then sets the spawner and input going. OnCreated decides whether an item is food or junk,
 * onFrame steers and collects what the catcher touches, and Catch rewards or marks it. A full
 * slider, not a counter, leads to SuccessGame, which clears the field and completes the stage
 * after a delay.
 */
#include "app/games/crocodile_bus/CrocodileBus_Catch.h"

#include <cmath>
#include <memory>

#include "app/audio/AudioController.h"
#include "app/util/NuvraExtensionMethod.h"
#include "app/effects/NuvraEffect.h"
#include "app/effects/Sign.h"
#include "app/effects/SmoothSlider.h"
#include "app/input/PointerExtensionMethod.h"
#include "app/input/UserInput.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "app/kits/spawner/PositionGetter.h"
#include "platform/clip/ClipController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Sprite.h"

namespace Bramblecove {

using namespace Nuvra::Module::Core;

namespace {
void Sound(const char* key, bool stop = false) {
  // A null key stands for a sound that the rules do not set.
  if (!key) return;
  if (AudioController* a = AudioController::Instance()) {
    if (stop) a->StopClipByKey(key);
    else a->PlayClipByKey(key);
  }
}
}  // namespace

void CrocodileBus_Catch::onCreate() {
  caught_.reserve(16);
  // Looked up once here; without a catcher collider onFrame still steers but catches nothing.
  if (CharacterMovement* m = characterMovement.get())
    characterColl = plat::Ref<plat::Collider>(m->object().get<plat::Collider>());
  if (!characterColl) plat::Log::error("CrocodileBus " + object().path() + ": the catcher has no collider");
}

void CrocodileBus_Catch::onEnable() {
  if (CharacterMovement* m = characterMovement.get()) {
    subscriptions_ += m->moved.connect([this](plat::Vec3 d) { OnMoved(d); });
    subscriptions_ +=
        m->characterStateChanged.connect([this](CharacterMovement::ECharacterMovementState st) { OnStateChanged(st); });
  }
  // This is how play reaches the win: Catch only feeds the bar, and the bar reports when it is
  // full.
  if (Saporina::SmoothSlider* bar = slider.get()) subscriptions_ += bar->onFullCharged.connect([this] { SuccessGame(); });
  if (InteractableObjectController* c = interactableController.get())
    subscriptions_ += c->onObjCreated.connect([this](InteractableObject* item) { OnCreated(item); });
}

void CrocodileBus_Catch::onDisable() {
  subscriptions_.reset();
  // A looping move sound would otherwise play on into the next stage.
  Sound(rules_.moveSound, true);
}

void CrocodileBus_Catch::Activate() {
  GameBase::Activate();
  InteractableObjectController* spawner = interactableController.get();
  if (rules_.startSoundBeforeSpawner) Sound(rules_.startSound);
  if (spawner) {
    auto getter = std::make_shared<PositionGetter_RandomPointInBounds>();
    if (plat::Collider* area = genRange.get()) getter->SetBounds(PositionGetter_RandomPointInBounds::BoundsOf(*area));
    else plat::Log::error("CrocodileBus " + object().path() + ": no spawn area");
    // Initialized before Play, so the spawner has its position source when it starts. With no
    // spawn area the error is logged and the getter is passed on without bounds.
    spawner->Initialize(getter);
    spawner->Play();
  } else {
    plat::Log::error("CrocodileBus " + object().path() + ": no spawner");
  }
  if (!rules_.startSoundBeforeSpawner) Sound(rules_.startSound);
  if (UserInput* in = input.get()) in->setEnabled(true);
}

// Steering comes before the success check, so the character still follows the finger while the
// praise is shown.
void CrocodileBus_Catch::onFrame() {
  CharacterMovement* mover = characterMovement.get();
  if (UserInput* in = input.get(); in && mover && in->IsPressed && in->pressedPointer) {
    const plat::Vec2 p = PointerExtensionMethod::WrapPointer(in->pressedPointer).worldPosition;
    mover->SetDestination({p.x, p.y, 0});
  }
  if (isSuccess_) return;
  plat::Collider* zone = characterColl.get();
  InteractableObjectController* spawner = interactableController.get();
  if (!zone || !spawner) return;
  const plat::Rect2 box = zone->bounds();
  // Items are collected first and caught afterwards, because Catch destroys them and could disturb
  // the list being walked.
  caught_.clear();
  for (const auto& ref : spawner->activeObjects) {
    InteractableObject* item = ref.get();
    if (!item || item->object().isDestroying() || !item->object().activeInHierarchy()) continue;
    const plat::Vec3 at = item->object().position();
    // The item's own position has to lie in the catcher's box; an edge that merely overlaps is not
    // enough.
    if (!box.contains({at.x, at.y})) continue;
    // An item still rising is left alone until its vertical speed is zero or downward. One without
    // a body is not held back.
    if (rules_.catchOnlyFalling)
      if (plat::RigidBody* rb = item->object().get<plat::RigidBody>(); rb && rb->velocity().y > 0) continue;
    caught_.push_back(ref);
  }
  for (const auto& ref : caught_)
    if (InteractableObject* item = ref.get()) Catch(*item);
}

void CrocodileBus_Catch::Catch(InteractableObject& item) {
  plat::SceneObject& o = item.object();
  const plat::Vec3 at = o.position();
  if (item.isCorrect) {
    ++caughtFood_;
    Nuvra::NuvraEffect::Instance()->ShowBling({at.x, at.y}, 1.2f, 1.7f, 0, 1);
    // With a maxCount of 20 each food adds 1 / 20 = 0.05, so twenty are needed to fill the bar.
    // maxCount must not be 0.
    if (Saporina::SmoothSlider* bar = slider.get()) bar->AddProgress(1.0f / static_cast<float>(rules_.maxCount), 0.3f);
    // Its jaw snaps shut on the food (when its picture is a clip that does so).
    if (CharacterMovement* catcher = characterMovement.get())
      if (auto* chomp = catcher->object().getInChildren<plat::ClipController>()) chomp->play(true);
  } else if (Sign* sign = Sign::CreateSignObject()) {
    sign->object().setPosition({at.x, at.y, sign->object().position().z});
    sign->object().setLocalScale({rules_.wrongSignScale, rules_.wrongSignScale, rules_.wrongSignScale});
  }
  // Food and junk both go; junk leaves a sign behind but takes no progress away.
  world().destroy(&o);
}

void CrocodileBus_Catch::OnCreated(InteractableObject* item) {
  if (!item) return;
  plat::SceneObject& o = item->object();
  Sound(rules_.createdSound);
  if (rules_.randomRotation) o.setRotation(plat::Random::range(0.0f, 360.0f));
  // The draw lies between 0 and 1, so FOOD_CHANCE is the share of items that become food; with
  // 0.75, a draw of 0.6 is food and 0.8 is junk.
  item->isCorrect = plat::Random::range(0.0f, 1.0f) < FOOD_CHANCE;
  if (item->isCorrect) return;
  plat::Sprite* sprite = o.get<plat::Sprite>();
  if (!sprite) sprite = o.getInChildren<plat::Sprite>(true);
  // Junk is the same spawned object with another picture; with no wrong pictures listed it keeps
  // the food's look but still counts as junk.
  if (sprite && !wrongSprites.empty()) sprite->setPicture(NuvraExtensionMethod::SelectRandom(wrongSprites));
  // Multiplies the scale the item already has, so size differences between items remain.
  if (rules_.junkScale != 1.0f) o.setLocalScale(o.localScale() * rules_.junkScale);
}

void CrocodileBus_Catch::OnMoved(plat::Vec3 d) {
  const bool right = d.x > 0;
  // Mirrors the character only when its direction changes, not on each move event.
  if (right == prevCharacterMoveRight) return;
  prevCharacterMoveRight = right;
  CharacterMovement* m = characterMovement.get();
  if (!m) return;
  plat::Vec3 s = m->object().localScale();
  s.x = right ? std::fabs(s.x) : -std::fabs(s.x);
  m->object().setLocalScale(s);
}

void CrocodileBus_Catch::OnStateChanged(CharacterMovement::ECharacterMovementState s) {
  // The move sound starts on entering Move and is stopped on Idle; onDisable covers a stage that
  // ends in mid-move.
  if (s == CharacterMovement::ECharacterMovementState::Idle) Sound(rules_.moveSound, true);
  else if (s == CharacterMovement::ECharacterMovementState::Move) Sound(rules_.moveSound);
}

void CrocodileBus_Catch::SuccessGame() {
  if (isSuccess_) return;
  // Set before the items fade out, so onFrame no longer catches them and they add no progress.
  isSuccess_ = true;
  if (InteractableObjectController* spawner = interactableController.get()) {
    // Stopped before the fade, so no new item appears among those being cleared.
    spawner->Stop();
    spawner->DestroyAllWithFade(FADE_OUT_TIME);
  }
  Nuvra::NuvraEffect::Instance()->ShowTwinkleOnScreen();
  Nuvra::NuvraEffect::Instance()->ShowPraise();
  startSequence(CComplete());
}

plat::Task CrocodileBus_Catch::CComplete() {
  // Leaves time for the twinkle and praise before listeners of complete switch the stage off.
  co_await plat::seconds(COMPLETE_DELAY);
  Complete();
}

}  // namespace Bramblecove
