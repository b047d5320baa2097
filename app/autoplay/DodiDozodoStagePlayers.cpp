#include <cmath>

#include "app/autoplay/AutoplayContext.h"
#include "app/autoplay/StagePlayer.h"
#include "app/effects/Popup_Score.h"
#include "app/games/dodi_dozodo/DodiDozodo_Catch.h"
#include "app/games/dodi_dozodo/DodiDozodo_RhythmGame.h"
#include "app/games/dodi_dozodo/DodiDozodo_Touch.h"
#include "app/input/CustomUIButton.h"
#include "app/input/UserInput.h"
#include "app/input/UserInput_Continuous.h"
#include "app/kits/spawner/InteractableObject.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "app/kits/rhythm/RhythmGame.h"
#include "platform/core/World.h"

namespace Bramblecove::Autoplay {

using namespace Nuvra::Module::Core;

namespace {

bool OnScreen(plat::Vec3 p) { return std::fabs(p.x) < 8.3f && std::fabs(p.y) < 4.5f; }

// Taps the middle of the screen a little faster than the jumps last, so a
// jump is always waiting, as an eager child does.
class TouchPlayer : public StagePlayer {
 public:
  void begin(AutoplayContext&, GameBase&) override { wait_ = 20; }
  void step(AutoplayContext& ctx, GameBase& stage) override {
    auto& touch = static_cast<DodiDozodo_Touch&>(stage);
    if (touch.curJumpCount >= DodiDozodo_Touch::jumpCompleteCount || ctx.busy() || --wait_ > 0) return;
    ctx.tapWorld({0.3f, -0.5f, 0});
    wait_ = 12;
  }

 private:
  int wait_ = 0;
};

// Taps the tutorial banana, then the thrown bananas nearest the middle, and
// once a piece of junk to see the sign.
class CatchPlayer : public StagePlayer {
 public:
  void begin(AutoplayContext&, GameBase&) override { wait_ = 20, junkTapped_ = false; }
  void step(AutoplayContext& ctx, GameBase& stage) override {
    auto& game = static_cast<DodiDozodo_Catch&>(stage);
    if (game.isSuccessGame || ctx.busy() || --wait_ > 0) return;
    if (game.InTutorial()) {
      if (UserInput* in = game.tutorialInput.get()) ctx.tap(in->object());
      wait_ = 15;
      return;
    }
    InteractableObjectController* spawner = game.interactableController.get();
    if (!spawner) return;
    const plat::SceneObject* monkey = game.monkey.get();
    const plat::Vec3 from = monkey ? monkey->position() : plat::Vec3{};
    const plat::SceneObject* best = nullptr;
    float bestDistance = 1e9f;
    for (const auto& ref : spawner->activeObjects) {
      const InteractableObject* item = ref.get();
      if (!item || item->object().isDestroying()) continue;
      const plat::Vec3 p = item->object().position();
      // A child waits until a banana has flown clear of the monkey's hands.
      if (!OnScreen(p) || p.y > 3.8f || (p - from).length() < 1.5f) continue;
      if (!item->isCorrect && junkTapped_) continue;
      const float d = std::fabs(p.x) + std::fabs(p.y);
      if (d < bestDistance) bestDistance = d, best = &item->object();
    }
    if (!best) return;
    if (!best->get<InteractableObject>()->isCorrect) junkTapped_ = true;
    ctx.tapWorld(best->position());
    wait_ = 4;
  }

 private:
  int wait_ = 0;
  bool junkTapped_ = false;
};

// Taps the tutorial away once the hand shows, then presses each lane's friend
// as its banana reaches the ring, letting every seventh note go by; at the end
// presses the score popup's button.
class DancePlayer : public StagePlayer {
 public:
  void begin(AutoplayContext&, GameBase&) override { next_ = 0, scoreWait_ = 45; }
  void step(AutoplayContext& ctx, GameBase& stage) override {
    auto& dance = static_cast<DodiDozodo_RhythmGame&>(stage);
    if (ctx.busy()) return;
    if (dance.ScoreShown()) {
      if (--scoreWait_ > 0) return;
      Popup_Score* popup = dance.scoreUI.get();
      if (popup && !popup->buttons.empty())
        if (CustomUIButton* b = popup->buttons.front().get()) ctx.tap(b->object());
      scoreWait_ = 30;
      return;
    }
    if (dance.isTutorial) {
      plat::SceneObject* hand = dance.tutorialHand.get();
      if (hand && hand->activeInHierarchy()) ctx.tapWorld(hand->position());
      return;
    }
    RhythmGame* game = dance.game.get();
    if (!game || !game->IsPlaying()) return;
    const RhythmGameBase& core = game->rhythmGameBase();
    while (next_ < core.notes.size() && core.ResultOf(next_) != RhythmGameBase::ESuccessType::None) ++next_;
    if (next_ >= core.notes.size()) return;
    const RhythmGame_Note& note = core.notes[next_];
    // The press lands a frame later: aim a little early.
    if (note.CurBit() - core.CurBit > 0.1f) return;
    if (next_ % 7 != 6) {
      if (plat::SceneObject* lane = LaneButton(stage, note.lineIndex)) ctx.tap(*lane);
    }
    ++next_;
  }

 private:
  static plat::SceneObject* LaneButton(GameBase& stage, int lane) {
    plat::SceneObject* buttons = stage.object().find("Buttons");
    return buttons ? buttons->find("Button" + std::to_string(lane)) : nullptr;
  }
  std::size_t next_ = 0;
  int scoreWait_ = 0;
};

}  // namespace

void RegisterDodiDozodoStagePlayers(StagePlayerRegistry& registry) {
  registry.add<DodiDozodo_Touch, TouchPlayer>();
  registry.add<DodiDozodo_Catch, CatchPlayer>();
  registry.add<DodiDozodo_RhythmGame, DancePlayer>();
}

}  // namespace Bramblecove::Autoplay
