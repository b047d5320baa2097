/*
 * Runs the bat stage as two timed sequences with event handlers between them. Activate starts the
 * walk and CStart, which after the intro connects the spawner's events and sets it going. Walk
 * frames then drive Step, and taps drive OnBatTouched, which counts up to SuccessGame. From there
 * isSuccess stops the pacing, so CSuccess alone moves the crocodile until it calls Complete.
 * Callbacks that outlive a call hold an ObjectRef and check it, since the object may be gone by
 * then.
 */
#include "app/games/crocodile_bus/CrocodileBus_Bat.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/audio/AudioController.h"
#include "app/util/NuvraExtensionMethod.h"
#include "app/util/Util.h"
#include "app/effects/EffectSprites.h"
#include "app/effects/IdleHandGuide.h"
#include "app/effects/NuvraEffect.h"
#include "app/effects/SmoothSlider.h"
#include "app/effects/SwfSimpleAnimator.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "platform/clip/ClipController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UITweens.h"

namespace Bramblecove {

using namespace Nuvra::Module::Core;

namespace {
constexpr const char* DARK_LAYER = "Default";
constexpr int DARK_ORDER = 100;
constexpr float DARKNESS = 0.6f;
constexpr float FLY_AWAY_DISTANCE = 30;
constexpr float FLY_AWAY_TIME = 4;
constexpr float LIGHT_FLIGHT_TIME = 1;
constexpr float DRIVE_OFF_DISTANCE = 20;
constexpr float DRIVE_OFF_TIME = 6;

void Sound(const char* key, bool stop = false) {
  if (AudioController* a = AudioController::Instance()) {
    if (stop) a->StopClipByKey(key);
    else a->PlayClipByKey(key);
  }
}

// The bat's light: a child called "Light", else its first child.
plat::SceneObject* LightOf(plat::SceneObject& bat) {
  if (plat::SceneObject* l = bat.find("Light")) return l;
  return bat.childCount() > 0 ? bat.child(0) : nullptr;
}
}  // namespace

void CrocodileBus_Bat::onCreate() { genPositions_.reserve(16); }

plat::Image* CrocodileBus_Bat::DarkOverlay() const { return dark_.get(); }

void CrocodileBus_Bat::Activate() {
  GameBase::Activate();
  Sound("touch_bat");
  SwfSimpleAnimator* croc = crocodile.get();
  if (!croc) {
    // A missing crocodile is logged but does not stop the stage: bats still appear and count.
    plat::Log::error("CrocodileBus_Bat " + object().path() + ": no crocodile");
  } else if (SwfSimpleAnimation* walk = croc->GetAnim("walk")) {
    if (plat::ClipController* player = walk->Player()) {
      walkClip_ = &player->object();
      subscriptions_ += player->frameChanged.connect([this](int frame) { OnWalkFrameChanged(frame); });
    }
  }
  if (croc) croc->Play("walk");
  startSequence(CStart());
}

plat::Task CrocodileBus_Bat::CStart() {
  co_await plat::seconds(INTRO_TIME);
  // Cleared first, so a second activation does not list the roosts twice.
  genPositions_.clear();
  if (plat::SceneObject* parent = batGenPositionParent.get())
    for (std::size_t i = 0; i < parent->childCount(); ++i) genPositions_.push_back(parent->child(i)->position());
  InteractableObjectController* spawner = interactableController.get();
  if (!spawner) {
    plat::Log::error("CrocodileBus_Bat " + object().path() + ": no bat spawner");
    co_return;
  }
  spawner->Initialize(std::make_shared<PositionGetter_RandomPoints>(genPositions_));
  Sound("fly");
  // Both handlers are connected before Play, so the first bat also gets its random scale.
  subscriptions_ += spawner->onObjCreated.connect([this](InteractableObject* bat) { OnBatCreated(bat); });
  subscriptions_ += spawner->onObjTouch.connect([this](InteractableObject* bat) { OnBatTouched(bat); });
  spawner->Play();
}

void CrocodileBus_Bat::OnWalkFrameChanged(int frame) {
  // After the win a step would kill the drive-off tween, which carries the same tag.
  if (isSuccess) return;
  if (std::find(std::begin(STEP_FRAMES), std::end(STEP_FRAMES), frame) == std::end(STEP_FRAMES)) return;
  Step();
}

// Moves the crocodile one footstep and turns it round near either end. At x = 3.95 the distance to
// 4 is 0.05, below moveThreshold, so it turns and this same step already heads for -4.
void CrocodileBus_Bat::Step() {
  SwfSimpleAnimator* croc = crocodile.get();
  if (!croc) return;
  plat::SceneObject& c = croc->object();
  const plat::Vec3 at = c.position();
  if (crocodileMoveRight) {
    if (std::fabs(maxCrocodilePosX - at.x) < moveThreshold) crocodileMoveRight = false;
  } else if (std::fabs(minCrocodilePosX - at.x) < moveThreshold) {
    crocodileMoveRight = true;
  }
  plat::Vec3 s = c.localScale();
  // The sign of the x scale mirrors the picture; fabs keeps its size and makes repeated calls
  // harmless.
  s.x = crocodileMoveRight ? std::fabs(s.x) : -std::fabs(s.x);
  c.setLocalScale(s);

  const float endX = crocodileMoveRight ? maxCrocodilePosX : minCrocodilePosX;
  plat::Vec3 step{endX - at.x, 0, 0};
  // From x = 0 the way to 4 is cut to 0.5, while from 3.7 the remaining 0.3 is taken whole, so a
  // step does not overshoot the end. The division only happens for lengths above MAX_STEP, never
  // for zero.
  if (step.length() > MAX_STEP) step = step / step.length() * MAX_STEP;
  // The move is relative, so an unfinished earlier step would add to this one.
  plat::killTweens(&c);
  plat::sequence().append(plat::moveTo(&c, step, STEP_TIME).relative()).appendInterval(STEP_TIME).tag(&c);
}

void CrocodileBus_Bat::OnBatCreated(InteractableObject* bat) {
  if (!bat) return;
  const float s = plat::Random::range(minBatScale, maxBatScale);
  bat->object().setLocalScale({s, s, s});
}

void CrocodileBus_Bat::OnBatTouched(InteractableObject* bat) {
  // A bat already marked as dead is passed over, so further taps on it do not count.
  if (!bat || bat->IsDie) return;
  plat::SceneObject& o = bat->object();
  Sound("bat");
  bat->Die();
  if (plat::Collider* col = o.get<plat::Collider>()) col->setEnabled(false);

  plat::localRotateTo(&o, 180, 0.3f).relative().loops(100, plat::LoopType::Incremental).tag(&o);
  plat::Vec2 dir{0, 1};
  if (plat::RigidBody* rb = o.get<plat::RigidBody>()) {
    // A velocity of (3, 4) has length 5 and gives the direction (0.6, 0.8). A resting bat, or one
    // without a body, keeps the default and leaves straight up.
    const plat::Vec2 v = rb->velocity();
    if (v.length() > 0) dir = v / v.length();
    // The flight away is the tween's alone.
    rb->setVelocity({0, 0});
  }
  // The target is a world position, not an offset: direction (0.6, 0.8) leads to (18, 24).
  plat::moveTo(&o, {dir.x * FLY_AWAY_DISTANCE, dir.y * FLY_AWAY_DISTANCE, o.position().z}, FLY_AWAY_TIME).link(&o);
  plat::ObjectRef batRef(&o);
  // Waits exactly as long as the flight, then removes the bat unless something else already has.
  plat::delayedCall(FLY_AWAY_TIME, [batRef] {
    if (plat::SceneObject* b = batRef.get())
      if (!b->isDestroying()) b->world().destroy(b);
  });

  if (plat::SceneObject* light = LightOf(o)) {
    // The light is taken off the bat before flying, since the bat spins and moves away on its own.
    light->setParent(&object(), true);
    plat::Vec3 to = light->position();
    if (SwfSimpleAnimator* croc = crocodile.get()) to = croc->object().position();
    plat::ObjectRef lightRef(light);
    plat::moveTo(light, {to.x, to.y, light->position().z}, LIGHT_FLIGHT_TIME)
        .ease(plat::Ease::InQuad)
        .link(light)
        .onComplete([lightRef] {
          if (plat::SceneObject* l = lightRef.get())
            if (!l->isDestroying()) l->world().destroy(l);
        });
  }

  ++curBatCount;
  // Each bat adds 0.02, so the bar is full at 50 bats, the same number as MAX_BAT_COUNT; change
  // the two together.
  if (Saporina::SmoothSlider* bar = slider.get()) bar->AddProgress(BAT_PROGRESS, 0.3f);
  if (curBatCount == MAX_BAT_COUNT) SuccessGame();
}

void CrocodileBus_Bat::SuccessGame() {
  // Scene files can reach this method by name as well as the bat count, so only the first call
  // starts the ending.
  if (isSuccess) return;
  isSuccess = true;
  startSequence(CSuccess());
}

// The waits add up to 12 seconds before Complete: the place darkens for 2, the flash comes at 5,
// praise and the drive-off at 7, and the farewell at 8.5.
plat::Task CrocodileBus_Bat::CSuccess() {
  Sound("fly", true);
  // Nothing is left to learn: the hand would point at the last bats still flying off.
  if (auto* hand = object().getInChildren<Nuvra::IdleHandGuide>(true)) hand->object().setActive(false);
  if (InteractableObjectController* spawner = interactableController.get()) spawner->Stop();
  if (Saporina::SmoothSlider* bar = slider.get())
    if (plat::SceneObject* holder = bar->object().parent()) NuvraExtensionMethod::FadeChildren(*holder, 0, 0.5f);
  plat::Image* dark = Util::CreateDarkObj(DARK_LAYER, DARK_ORDER, DARKNESS);
  dark_ = plat::Ref<plat::Image>(dark);
  if (dark) {
    dark->object().setParent(&object(), true);
    // Starts from clear so that the darkness fades in instead of appearing at once.
    dark->setAlpha(0);
    plat::fade(dark, DARKNESS, 2);
  }
  GatherLights(4.5f);
  SwfSimpleAnimator* croc = crocodile.get();
  if (croc) {
    plat::Vec3 s = croc->object().localScale();
    // The drive-off goes towards positive x, so a crocodile that was pacing left is turned to face
    // right.
    s.x = std::fabs(s.x);
    croc->object().setLocalScale(s);
  }

  co_await plat::seconds(2);
  if (plat::Sprite* partial = partialDarkObj.get()) {
    // Made clear before it is shown; its fade-in waits for the flash.
    NuvraExtensionMethod::SetAlpha(*partial, 0);
    partial->object().setActive(true);
  }

  co_await plat::seconds(3);
  Sound("flash");
  if (croc) croc->Play("light");
  if (plat::Image* d = dark_.get()) plat::fade(d, 0, 2);
  if (plat::Sprite* partial = partialDarkObj.get()) NuvraExtensionMethod::FadeChildren(partial->object(), 1, 2);

  co_await plat::seconds(2);
  Nuvra::NuvraEffect::Instance()->ShowTwinkleOnScreen();
  Nuvra::NuvraEffect::Instance()->ShowPraise();
  if (croc) {
    plat::SceneObject* c = &croc->object();
    // A last footstep may still be running and would add to the relative drive-off.
    plat::killTweens(c);
    plat::moveTo(c, {DRIVE_OFF_DISTANCE, 0, 0}, DRIVE_OFF_TIME).relative().tag(c);
  }
  co_await plat::seconds(1.5f);
  WaveGoodbye();

  co_await plat::seconds(3.5f);
  Complete();
}

// Sends lights one after another from around the screen to the crocodile. For during = 4.5 the gap
// is (4.5 - 1.6) / 18, about 0.16 seconds; the last light starts at about 2.74 and, after 0.3 of
// fading in and 1.6 of flight, lands at about 4.64, still before the flash at 5.
void CrocodileBus_Bat::GatherLights(float during) {
  if (!gatherLightSprite) return;
  SwfSimpleAnimator* croc = crocodile.get();
  const plat::Vec3 to = croc ? croc->object().position() : object().position();
  // Used as the view's half size when there is no main camera; the centre is then the origin.
  plat::Vec2 half{8.9f, 5};
  if (plat::Camera* cam = plat::Camera::main()) half = cam->halfExtents();
  const plat::Vec3 centre = plat::Camera::main() ? plat::Camera::main()->object().position() : plat::Vec3{};
  // Above the darkness, so the lights are what the child watches.
  const float flight = 1.6f;
  const float gap = (during - flight) / GATHER_LIGHT_COUNT;
  for (int i = 0; i < GATHER_LIGHT_COUNT; ++i) {
    // Spreads the starts about 0.35 radians apart, shifted by up to 0.2 so the ring looks uneven.
    const float angle = 6.2831853f * static_cast<float>(i) / GATHER_LIGHT_COUNT + plat::Random::range(-0.2f, 0.2f);
    // The starts lie on an ellipse: at angle 0 a half width of 8.9 gives 9.345, just past the
    // edge, but diagonal starts fall inside the view, where the zero alpha set below hides them at
    // first.
    const plat::Vec3 from{centre.x + std::cos(angle) * half.x * 1.05f, centre.y + std::sin(angle) * half.y * 1.05f, 0};
    plat::Sprite* light = Nuvra::MakeSpriteObject(object(), "GatherLight", gatherLightSprite, from);
    light->setSortingLayer(DARK_LAYER);
    // One above the overlay in the same layer, or the darkness would cover the lights.
    light->sortingOrder = DARK_ORDER + 1;
    light->color.a = 0;
    plat::SceneObject* l = &light->object();
    const float size = plat::Random::range(0.7f, 1.1f);
    l->setLocalScale({size, size, 1});
    plat::ObjectRef ref(l);
    plat::sequence()
        .appendInterval(gap * static_cast<float>(i))
        .append(Nuvra::FadeSprite(light, 1, 0.3f))
        .append(plat::moveTo(l, {to.x, to.y, 0}, flight).ease(plat::Ease::InQuad))
        .appendCallback([ref] {
          if (plat::SceneObject* x = ref.get()) {
            if (Nuvra::NuvraEffect* fx = Nuvra::NuvraEffect::Instance())
              fx->ShowBling(x->position().xy(), 0.6f, 0.8f, 0, 0.5f);
            if (!x->isDestroying()) x->world().destroy(x);
          }
        })
        .link(l);
  }
}

void CrocodileBus_Bat::WaveGoodbye() {
  plat::SceneObject* group = farewellBats.get();
  if (!group) return;
  group->setActive(true);
  for (std::size_t i = 0; i < group->childCount(); ++i) {
    plat::SceneObject* bat = group->child(i);
    // Read before the scale is set to zero, because the pop has to grow back to it.
    const plat::Vec3 size = bat->localScale();
    const float delay = 0.25f * static_cast<float>(i);
    // Out of the roost with a pop, then a lazy loop up and over and back.
    bat->setLocalScale({0, 0, 0});
    plat::sequence().appendInterval(delay).append(plat::scaleTo(bat, size, 0.35f).ease(plat::Ease::OutBack)).link(bat);
    // Bats 0, 1 and 2 rise 1.2, 1.5 and 1.8, and then the pattern repeats.
    const float up = 1.2f + 0.3f * static_cast<float>(i % 3);
    // Even bats drift 0.8 to the right and odd ones 1.0 to the left.
    const float across = (i % 2 == 0 ? 1.0f : -1.0f) * (0.8f + 0.2f * static_cast<float>(i % 2));
    // A sequence of its own, because looping it together with the pop would shrink and grow the
    // bat on each lap.
    plat::sequence()
        .appendInterval(delay)
        .append(plat::moveTo(bat, {across, up, 0}, 0.9f).relative().ease(plat::Ease::InOutSine))
        .loops(plat::kLoopForever, plat::LoopType::Yoyo)
        .link(bat);
  }
}

// The handlers capture this, so they are dropped when the stage is disabled; Activate and CStart
// connect them again.
void CrocodileBus_Bat::onDisable() { subscriptions_.reset(); }

}  // namespace Bramblecove
