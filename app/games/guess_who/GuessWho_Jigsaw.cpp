#include "app/games/guess_who/GuessWho_Jigsaw.h"

#include "app/audio/AudioController.h"
#include "app/effects/NuvraEffect.h"
#include "app/input/PointerExtensionMethod.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Bramblecove {

using namespace Nuvra::Module::Core;

namespace {

void PlayKey(const char* key) {
  if (AudioController* audio = AudioController::Instance()) audio->PlayClipByKey(key);
}

}  // namespace

void GuessWho_Jigsaw::onCreate() {
  jigsaw = object().get<JigsawPuzzleGame>();
  if (!jigsaw) plat::Log::error("GuessWho_Jigsaw " + object().path() + ": no JigsawPuzzleGame on its object");
}

void GuessWho_Jigsaw::onEnable() {
  JigsawPuzzleGame* game = jigsaw.get();
  if (!game) return;
  plat::Ref<GuessWho_Jigsaw> self(this);
  pieceToken_ = game->pieceSuccess.add([self](const DragEventData& d) {
    if (self) self->OnPieceSuccess(d);
  });
  allToken_ = game->allPieceSuccess.add([self] {
    if (self) self->OnAllPieceSuccess();
  });
  if (DragGame_OneToOne* drag = game->DragGame()) {
    selectedToken_ = drag->itemSelected.add([](const DragEventData&) { PlayKey("tap"); });
    failToken_ = drag->itemFail.add([](const DragEventData&) { PlayKey("wrong"); });
    wrongToken_ = drag->itemWrong.add([](const DragEventData&) { PlayKey("wrong"); });
  }
}

void GuessWho_Jigsaw::onDisable() {
  if (JigsawPuzzleGame* game = jigsaw.get()) {
    game->pieceSuccess.remove(pieceToken_);
    game->allPieceSuccess.remove(allToken_);
    if (DragGame_OneToOne* drag = game->DragGame()) {
      drag->itemSelected.remove(selectedToken_);
      drag->itemFail.remove(failToken_);
      drag->itemWrong.remove(wrongToken_);
    }
  }
  pieceToken_ = allToken_ = selectedToken_ = failToken_ = wrongToken_ = 0;
}

void GuessWho_Jigsaw::Activate() {
  GameBase::Activate();
  PlayKey("start_puzzle");
  if (!jigsaw) {
    // Without its puzzle the turn cannot be played; the game goes on.
    Complete();
  }
}

void GuessWho_Jigsaw::OnPieceSuccess(const DragEventData& data) {
  if (data.dragPointer) {
    const UIPointer p = PointerExtensionMethod::WrapPointer(data.dragPointer);
    if (p.hasCamera) Nuvra::NuvraEffect::Instance()->ShowBling(p.worldPosition, 1.2f, 1.7f, 0, 1);
  }
  PlayKey("puzzle_correct");
}

void GuessWho_Jigsaw::OnAllPieceSuccess() {
  if (finished_) return;
  finished_ = true;
  PlayKey("correct");
  PlayKey("complete_tovik");
  PlayKey("complete_brell");
  startSequence(CComplete());
}

plat::Task GuessWho_Jigsaw::CComplete() {
  co_await plat::seconds(COMPLETE_DELAY);
  Complete();
}

}  // namespace Bramblecove
