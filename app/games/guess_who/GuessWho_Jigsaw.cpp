/*
 * Dresses the kit's puzzle with sounds, sparkles and an idle hand, and turns its last success into
 * the end of the stage. The puzzle is looked up on creation, its signals are joined on enable, and
 * a frame check keeps the hand on a piece that still waits. Once all pieces are in, finished_ both
 * retires the hand and blocks a second ending.
 */
#include "app/games/guess_who/GuessWho_Jigsaw.h"

#include "app/games/guess_who/GuessWhoFeedback.h"
#include "app/kits/drag/JigsawPiece.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace Bramblecove {

using namespace Nuvra::Module::Core;

void GuessWho_Jigsaw::onCreate() {
  jigsaw = object().get<JigsawPuzzleGame>();
  if (!jigsaw) plat::Log::error("GuessWho_Jigsaw " + object().path() + ": no JigsawPuzzleGame on its object");
}

void GuessWho_Jigsaw::onEnable() {
  JigsawPuzzleGame* game = jigsaw.get();
  if (!game) return;
  subscriptions_ += game->pieceSuccess.connect(this, &GuessWho_Jigsaw::OnPieceSuccess);
  subscriptions_ += game->allPieceSuccess.connect(this, &GuessWho_Jigsaw::OnAllPieceSuccess);
  // Without a drag game the puzzle's own success signals stay connected; just the tap and wrong
  // sounds are missing.
  if (DragGame_OneToOne* drag = game->DragGame()) {
    subscriptions_ += drag->itemSelected.connect([](const DragEventData&) { GuessWhoFeedback::Play("tap"); });
    subscriptions_ += drag->itemFail.connect([](const DragEventData&) { GuessWhoFeedback::Play("wrong"); });
    subscriptions_ += drag->itemWrong.connect([](const DragEventData&) { GuessWhoFeedback::Play("wrong"); });
  }
}

void GuessWho_Jigsaw::onDisable() { subscriptions_.reset(); }

// The hand points at the first piece still waiting, and carries it to its place.
void GuessWho_Jigsaw::onFrame() {
  Nuvra::IdleHandGuide* guide = idleHand.get();
  JigsawPuzzleGame* game = jigsaw.get();
  if (!guide || !game) return;
  JigsawPuzzle* puzzle = game->Puzzle();
  DragGame_OneToOne* drag = game->DragGame();
  JigsawPiece* next = nullptr;
  // A piece's pieceIndex is also its place in successRanges, hence the range check: with 4 ranges,
  // indexes 0 to 3 pass and 4 is skipped. After the finish the search does not run, so next stays
  // null.
  if (puzzle && drag && !finished_)
    for (const plat::Ref<JigsawPiece>& ref : puzzle->curPieces)
      if (JigsawPiece* p = ref.get(); p && !p->isSuccess && p->object().activeInHierarchy() && p->pieceIndex >= 0 &&
                                       p->pieceIndex < static_cast<int>(drag->successRanges.size())) {
        next = p;
        break;
      }
  plat::Collider* slot = next ? drag->successRanges[static_cast<std::size_t>(next->pieceIndex)].get() : nullptr;
  // Reached when no piece waits or its slot is gone; the hand is switched off rather than left
  // pointing at an old target.
  if (!next || !slot) {
    if (guide->object().activeSelf()) guide->object().setActive(false);
    return;
  }
  // This runs every frame, so target and dragTo are written together, and only when the waiting
  // piece changes.
  if (guide->target.get() != &next->object()) {
    guide->target = plat::ObjectRef(&next->object());
    guide->dragTo = plat::ObjectRef(&slot->object());
  }
  if (!guide->object().activeSelf()) guide->object().setActive(true);
}

void GuessWho_Jigsaw::Activate() {
  GameBase::Activate();
  GuessWhoFeedback::Play("start_puzzle");
  if (!jigsaw) {
    // Without its puzzle the turn cannot be played; the game goes on.
    Complete();
  }
}

void GuessWho_Jigsaw::OnPieceSuccess(const DragEventData& data) {
  plat::Vec2 at;
  // The sparkle needs a known drop point; the sound plays either way.
  if (GuessWhoFeedback::DropPoint(data, at)) GuessWhoFeedback::Bling(at);
  GuessWhoFeedback::Play("puzzle_correct");
}

void GuessWho_Jigsaw::OnAllPieceSuccess() {
  if (finished_) return;
  finished_ = true;
  GuessWhoFeedback::Play("correct");
  GuessWhoFeedback::Play("complete_tovik");
  GuessWhoFeedback::Append("complete_brell");  // after Tovik, not over him
  startSequence(CComplete());
}

plat::Task GuessWho_Jigsaw::CComplete() {
  co_await plat::seconds(COMPLETE_DELAY);
  Complete();
}

}  // namespace Bramblecove
