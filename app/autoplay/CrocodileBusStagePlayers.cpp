#include <algorithm>
#include <cmath>
#include <optional>

#include "app/autoplay/AutoplayContext.h"
#include "app/autoplay/StagePlayer.h"
#include "app/games/crocodile_bus/CrocodileBus_Bat.h"
#include "app/games/crocodile_bus/CrocodileBus_Fish.h"
#include "app/games/crocodile_bus/CrocodileBus_Meat.h"
#include "app/games/crocodile_bus/CrocodileBus_Teeth.h"
#include "app/games/crocodile_bus/CrocodileBus_Walk.h"
#include "app/kits/movement/CharacterMovement.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "app/kits/teeth/TeethGame.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

namespace Bramblecove::Autoplay {

using namespace Nuvra::Module::Core;

namespace {

// Room for the finger to lift between gestures, as a child's would.
constexpr int kPauseFrames = 2;

bool OnScreen(plat::Vec3 p) {
  plat::Camera* cam = plat::Camera::main();
  const float h = cam ? cam->orthographicSize : 5;
  const float w = h * 16.0f / 9.0f;
  return std::fabs(p.x) < w - 0.4f && std::fabs(p.y) < h - 0.4f;
}

// Walking off needs no finger.
class WalkPlayer : public StagePlayer {
 public:
  void step(AutoplayContext&, GameBase&) override {}
};

// Taps the living bat nearest to the middle of the screen.
class BatPlayer : public StagePlayer {
 public:
  void step(AutoplayContext& ctx, GameBase& stage) override {
    auto& bats = static_cast<CrocodileBus_Bat&>(stage);
    if (bats.isSuccess || ctx.busy() || --wait_ > 0) return;
    InteractableObjectController* spawner = bats.interactableController.get();
    if (!spawner) return;
    const plat::SceneObject* best = nullptr;
    float bestDistance = 1e9f;
    for (const auto& ref : spawner->activeObjects) {
      const InteractableObject* bat = ref.get();
      if (!bat || bat->IsDie || bat->object().isDestroying()) continue;
      const plat::Vec3 p = bat->object().position();
      if (!OnScreen(p)) continue;
      const float d = p.length();
      if (d < bestDistance) bestDistance = d, best = &bat->object();
    }
    if (!best) return;
    ctx.tapWorld(best->position());
    wait_ = kPauseFrames;
  }

 private:
  int wait_ = 0;
};

// Seconds until a falling item comes down to height y (its rigid body's
// velocity and the world's gravity; without a body, never).
float ArrivalTime(const InteractableObject& item, float y, float gravityY) {
  const plat::RigidBody* rb = item.object().get<plat::RigidBody>();
  if (!rb) return 1e9f;
  const float g = gravityY * rb->gravityScale();
  const float v = rb->velocity().y, d = y - item.object().position().y;
  // d = v t + g t^2 / 2, the later root (after any rise).
  if (g == 0) return v < 0 ? d / v : 1e9f;
  const float disc = v * v + 2 * g * d;
  if (disc < 0) return 1e9f;
  return (-v - std::sqrt(disc)) / g;
}

// Holds the finger where the next food will come down, and once lets a piece
// of junk fall into the catcher to see the sign.
class CatchPlayer : public StagePlayer {
 public:
  void begin(AutoplayContext&, GameBase&) override { junkChosen_ = junkTaken_ = false, junk_ = {}; }
  void step(AutoplayContext& ctx, GameBase& stage) override {
    auto& game = static_cast<CrocodileBus_Catch&>(stage);
    if (ctx.busy()) return;
    CharacterMovement* catcher = game.characterMovement.get();
    InteractableObjectController* spawner = game.interactableController.get();
    if (!catcher || !spawner || !spawner->IsPlaying()) return;
    // The chosen junk is gone: caught, or fallen past and expired.
    if (junkChosen_ && !junk_.get()) junkTaken_ = true;
    const plat::Vec3 at = catcher->object().position();
    const plat::Physics* physics = plat::Physics::find(ctx.world());
    const float gravityY = physics ? physics->gravity().y : -9.81f;
    // The soonest item the catcher can still get under before it arrives.
    const InteractableObject* target = nullptr;
    float soonest = 1e9f;
    for (const auto& ref : spawner->activeObjects) {
      const InteractableObject* item = ref.get();
      if (!item || item->object().isDestroying()) continue;
      const plat::Vec3 p = item->object().position();
      if (p.y < at.y || !OnScreen({p.x, 0, 0})) continue;
      const bool wantJunk = !junkTaken_ && (!junkChosen_ || junk_.get() == item);
      if (!item->isCorrect && !wantJunk) continue;
      const float fall = ArrivalTime(*item, at.y, gravityY);
      const float walk = std::fabs(p.x - at.x) / std::max(catcher->movementSpeed, 0.1f);
      if (walk > fall) continue;
      if (!item->isCorrect) {
        junk_ = plat::Ref<InteractableObject>(const_cast<InteractableObject*>(item));
        junkChosen_ = true;
        target = item;
        break;
      }
      if (fall < soonest) soonest = fall, target = item;
    }
    if (!target) return;
    const plat::Vec3 goal{target->object().position().x, at.y, 0};
    const plat::Vec3 from = finger_.value_or(at);
    ctx.dragWorld({from.x, at.y, 0}, goal, 8);
    finger_ = goal;
  }

 private:
  bool junkChosen_ = false;
  bool junkTaken_ = false;
  plat::Ref<InteractableObject> junk_;
  std::optional<plat::Vec3> finger_;
};

// Knocks the germ nearest the hammer's last swing until none is left.
class TeethPlayer : public StagePlayer {
 public:
  void step(AutoplayContext& ctx, GameBase& stage) override {
    auto& teeth = static_cast<CrocodileBus_Teeth&>(stage);
    if (ctx.busy() || --wait_ > 0) return;
    TeethGame* game = teeth.teethGame.get();
    InteractableObjectController* germs = game ? game->InteractableController() : nullptr;
    if (!germs) return;
    for (const auto& ref : germs->activeObjects) {
      const InteractableObject* germ = ref.get();
      if (!germ || germ->IsDie || germ->object().isDestroying()) continue;
      ctx.tapWorld(germ->object().position());
      wait_ = kPauseFrames + 3;
      return;
    }
  }

 private:
  int wait_ = 0;
};

}  // namespace

void RegisterCrocodileBusStagePlayers(StagePlayerRegistry& registry) {
  registry.add<CrocodileBus_Walk, WalkPlayer>();
  registry.add<CrocodileBus_Bat, BatPlayer>();
  registry.add<CrocodileBus_Fish, CatchPlayer>();
  registry.add<CrocodileBus_Meat, CatchPlayer>();
  registry.add<CrocodileBus_Teeth, TeethPlayer>();
}

}  // namespace Bramblecove::Autoplay
