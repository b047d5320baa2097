#include <algorithm>
#include <vector>

#include "app/autoplay/AutoplayContext.h"
#include "app/autoplay/StagePlayer.h"
#include "app/games/lesser_panda/LesserPanda_Find.h"
#include "app/games/lesser_panda/LesserPanda_Fish.h"
#include "app/games/lesser_panda/LesserPanda_Move.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"

namespace Bramblecove::Autoplay {

namespace {

// How far along the way from its hiding place to its peek spot a panda is
// (0 hidden, 1 fully out).
float PeekAmount(const HideData& d) {
  const plat::Vec3 way = d.hintPosition - d.hidePosition;
  const float len2 = way.x * way.x + way.y * way.y;
  if (len2 <= 0 || !d.panda) return 0;
  const plat::Vec3 p = d.panda->object().position() - d.hidePosition;
  return (p.x * way.x + p.y * way.y) / len2;
}

// Taps pandas while they peek out; the first one halfway out, the rest once
// they are fully up, as a child who has spotted them would.
class FindPlayer : public StagePlayer {
 public:
  void begin(AutoplayContext&, Nuvra::Module::Core::GameBase&) override {
    tapped_.clear();
    midPeekDone_ = false;
  }
  void step(AutoplayContext& ctx, Nuvra::Module::Core::GameBase& stage) override {
    auto& find = static_cast<LesserPanda_Find&>(stage);
    if (ctx.busy()) return;
    for (const HideData& d : find.hideData) {
      LesserPanda_Find::Animator* panda = d.panda.get();
      if (!panda || find.IsFound(panda)) continue;
      if (std::find(tapped_.begin(), tapped_.end(), panda) != tapped_.end()) continue;
      const float out = PeekAmount(d);
      const bool ready = midPeekDone_ ? out > 0.9f : (out > 0.35f && out < 0.75f);
      if (!ready) continue;
      ctx.tap(panda->object());
      tapped_.push_back(panda);
      midPeekDone_ = true;
      return;
    }
  }

 private:
  std::vector<const LesserPanda_Find::Animator*> tapped_;
  bool midPeekDone_ = false;
};

// Taps the field twice a second until the characters reach the right edge.
class MovePlayer : public StagePlayer {
 public:
  void step(AutoplayContext& ctx, Nuvra::Module::Core::GameBase& stage) override {
    auto& move = static_cast<LesserPanda_Move&>(stage);
    if (move.Arrived() || ctx.busy() || !move.input) return;
    const double now = ctx.world().time.time;
    if (now - last_ < 0.5) return;
    last_ = now;
    ctx.tap(move.input->object());
  }

 private:
  double last_ = -1;
};

// Taps living fish while the timer runs, and one junk item once.
class FishPlayer : public StagePlayer {
 public:
  void begin(AutoplayContext&, Nuvra::Module::Core::GameBase&) override { junkTapped_ = false; }
  void step(AutoplayContext& ctx, Nuvra::Module::Core::GameBase& stage) override {
    auto& fish = static_cast<LesserPanda_Fish&>(stage);
    auto* spawner = fish.interactableController.get();
    if (!fish.Playing() || ctx.busy() || !spawner) return;
    for (const auto& ref : spawner->activeObjects) {
      Nuvra::Module::Core::InteractableObject* o = ref.get();
      if (!o || o->IsDie || !o->object().activeInHierarchy()) continue;
      if (!o->isCorrect && junkTapped_) continue;
      // A child taps what they see leap, near the top of its jump.
      const auto* body = o->object().get<plat::RigidBody>();
      if (body && body->velocity().y > 1.5f) continue;
      if (!o->isCorrect) junkTapped_ = true;
      ctx.tap(o->object());
      return;
    }
  }

 private:
  bool junkTapped_ = false;
};

}  // namespace

void RegisterLesserPandaStagePlayers(StagePlayerRegistry& registry) {
  registry.add<LesserPanda_Find, FindPlayer>();
  registry.add<LesserPanda_Move, MovePlayer>();
  registry.add<LesserPanda_Fish, FishPlayer>();
}

}  // namespace Bramblecove::Autoplay
