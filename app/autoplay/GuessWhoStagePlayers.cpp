#include <algorithm>
#include <cmath>

#include "app/autoplay/AutoplayContext.h"
#include "app/autoplay/StagePlayer.h"
#include "app/games/guess_who/GuessWho.h"
#include "app/games/guess_who/GuessWho_Animal.h"
#include "app/games/guess_who/GuessWho_End.h"
#include "app/games/guess_who/GuessWho_Jigsaw.h"
#include "app/kits/drag/JigsawPiece.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace Bramblecove::Autoplay {

namespace {

using Nuvra::Module::Core::DragItem;
using Nuvra::Module::Core::GameBase;

plat::Vec3 XYZ(plat::Vec2 v) { return {v.x, v.y, 0}; }

// A short pause between gestures, as a child would take, on game time.
class Pauses {
 public:
  void wait(AutoplayContext& ctx, float seconds) { until_ = ctx.world().time.time + seconds; }
  bool ready(AutoplayContext& ctx) const { return !ctx.busy() && ctx.world().time.time >= until_; }

 private:
  double until_ = 0;
};

// The quiz is run by its sub-stages; GuessWho itself needs no finger.
class GuessWhoPlayer : public StagePlayer {
 public:
  void step(AutoplayContext&, GameBase&) override {}
};

// Taps the animal for its hint once, drops a wrong item on it, drops an item
// beside it, then brings the right one.
class GuessWhoAnimalPlayer : public StagePlayer {
 public:
  void step(AutoplayContext& ctx, GameBase& stage) override {
    auto& quiz = static_cast<GuessWho_Animal&>(stage);
    auto* input = quiz.mainAnimalInput.get();
    auto* game = quiz.dragGame.get();
    if (!input || !game || quiz.IsWon() || !pause_.ready(ctx)) return;
    if (!input->enabled()) return;  // the intro still runs
    plat::Collider* range = game->successRange.get();
    if (!range) return;
    const plat::Rect2 box = range->bounds();
    switch (step_) {
      case 0:
        pause_.wait(ctx, 0.5f);
        break;
      case 1:
        ctx.tap(input->object());
        pause_.wait(ctx, 1.5f);
        break;
      case 2:
        if (DragItem* wrong = Item(*game, false)) ctx.placeWorld(wrong->object().position(), XYZ(box.center()), 14);
        pause_.wait(ctx, 1.2f);
        break;
      case 3:
        if (DragItem* any = Item(*game, false)) {
          const plat::Vec3 from = any->object().position();
          // Straight up from the shelf, beside the animal rather than on it.
          plat::Vec3 to{box.max.x + 1.0f, from.y + 2.5f, 0};
          ctx.placeWorld(from, to, 14);
        }
        pause_.wait(ctx, 1.2f);
        break;
      default:
        if (DragItem* right = Item(*game, true)) ctx.placeWorld(right->object().position(), XYZ(box.center()), 16);
        pause_.wait(ctx, 1.0f);
        break;
    }
    ++step_;
  }

 private:
  static DragItem* Item(Nuvra::Module::Core::DragGame_OneTarget& game, bool right) {
    for (std::size_t i = 0; i < game.curDraggableItems.size(); ++i) {
      DragItem* item = game.curDraggableItems[i].get();
      if (!item || !item->object().activeInHierarchy()) continue;
      const bool isRight = std::find(game.successItemIndexes.begin(), game.successItemIndexes.end(),
                                     static_cast<int>(i)) != game.successItemIndexes.end();
      if (isRight == right) return item;
    }
    return nullptr;
  }
  Pauses pause_;
  int step_ = 0;
};

// Places every piece from the tray; the first one goes over a wrong place first.
class GuessWhoJigsawPlayer : public StagePlayer {
 public:
  void step(AutoplayContext& ctx, GameBase& stage) override {
    auto& turn = static_cast<GuessWho_Jigsaw&>(stage);
    auto* game = turn.jigsaw.get();
    auto* puzzle = game ? game->Puzzle() : nullptr;
    if (!puzzle || puzzle->curPieces.empty() || !pause_.ready(ctx)) return;
    if (!started_) {
      started_ = true;
      pause_.wait(ctx, 1.0f);  // the tray has just been laid out
      return;
    }
    auto* piece = puzzle->curPieces.front().get();
    if (!piece) return;
    const plat::Vec2 from{piece->object().position().x, piece->object().position().y};
    const plat::Vec2 own = puzzle->GetPieceCenterPosition(piece->pieceIndex);
    if (!missed_) {
      missed_ = true;
      const int count = static_cast<int>(puzzle->allPieces.size());
      // Another piece's place that the straight path does not cross this piece's own.
      for (int i = 0; i < count; ++i) {
        if (i == piece->pieceIndex) continue;
        const plat::Vec2 wrong = puzzle->GetPieceCenterPosition(i);
        if (DistanceToSegment(own, from, wrong) > game->successRadius + 0.4f) {
          ctx.placeWorld(XYZ(from), XYZ(wrong), 16);
          pause_.wait(ctx, 1.0f);
          return;
        }
      }
    }
    ctx.placeWorld(XYZ(from), XYZ(own), 14);
    pause_.wait(ctx, 0.6f);
  }

 private:
  static float DistanceToSegment(plat::Vec2 p, plat::Vec2 a, plat::Vec2 b) {
    const plat::Vec2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const plat::Vec2 q{a.x + ab.x * t - p.x, a.y + ab.y * t - p.y};
    return std::sqrt(q.x * q.x + q.y * q.y);
  }
  Pauses pause_;
  bool started_ = false;
  bool missed_ = false;
};

// Taps the animals and the friends in turn until the ending is over.
class GuessWhoEndPlayer : public StagePlayer {
 public:
  void step(AutoplayContext& ctx, GameBase& stage) override {
    auto& end = static_cast<GuessWho_End&>(stage);
    if (!pause_.ready(ctx)) return;
    const std::size_t n = end.animalInputs.size() + end.characterInputs.size();
    if (n == 0) return;
    const std::size_t i = next_++ % n;
    auto& input = i < end.animalInputs.size() ? end.animalInputs[i] : end.characterInputs[i - end.animalInputs.size()];
    if (auto* in = input.get()) ctx.tap(in->object());
    pause_.wait(ctx, 0.8f);
  }

 private:
  Pauses pause_;
  std::size_t next_ = 0;
};

}  // namespace

void RegisterGuessWhoStagePlayers(StagePlayerRegistry& registry) {
  registry.add<GuessWho, GuessWhoPlayer>();
  registry.add<GuessWho_Animal, GuessWhoAnimalPlayer>();
  registry.add<GuessWho_Jigsaw, GuessWhoJigsawPlayer>();
  registry.add<GuessWho_End, GuessWhoEndPlayer>();
}

}  // namespace Bramblecove::Autoplay
