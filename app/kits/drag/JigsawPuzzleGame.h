#pragma once
#include "app/input/DragEventData.h"
#include "app/kits/drag/DragGame_OneToOne.h"
#include "app/kits/drag/JigsawPuzzle.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Sequence.h"
#include "platform/render/Sprite.h"

namespace Nuvra::Module::Core {

class VisualBounds;

// Plays a JigsawPuzzle on the same object: makes its pieces draggable through
// the DragGame_OneToOne beside it, lays out the tray (at most three waiting
// pieces in view) and reports progress. A VisualBounds on the tray object gives
// the tray's area: the waiting pieces then stand in three equal slots of it,
// each shrunk to fit its slot.
class JigsawPuzzleGame : public plat::Component {
 public:
  static constexpr int TRAY_VISIBLE = 3;
  static constexpr float CLOSING_FADE_TIME = 1.0f;

  plat::Event<const DragEventData&> pieceSuccess;
  // Raised once the closing fade has begun.
  plat::Event<> allPieceSuccess;

  plat::ObjectRef boardPosition;
  plat::ObjectRef piecesRect;
  plat::Ref<plat::Sprite> bg;
  int itemOrder = 10;
  int itemDragOrder = 11;
  float successRadius = 0.5f;

  // Must come before play begins.
  void SetPuzzleImage(const plat::Asset<plat::Picture>& sprite);
  void SetBackgroundImage(const plat::Asset<plat::Picture>& sprite);
  void ArrangePiecesToRandom();
  void ArrangePieces();
  DragGame_OneToOne* DragGame() const { return dragGame_.get(); }
  JigsawPuzzle* Puzzle() const { return puzzle_.get(); }

 protected:
  void onCreate() override;
  void onEnable() override;

 private:
  // Lays out the board and the tray, once: as the stage shows, so the frame it
  // is switched on in already draws it.
  void BeginPlay();
  static plat::Rect ShapeBounds(const plat::SceneObject& piece);
  static float SlotY(const VisualBounds& area, std::size_t slot);
  static void FitIntoSlot(plat::SceneObject& piece, const VisualBounds& area);
  void OnItemSuccess(const DragEventData& data);
  void OnComplete();
  plat::Task CSettle(plat::ObjectRef piece);

  plat::Ref<JigsawPuzzle> puzzle_;
  plat::Ref<DragGame_OneToOne> dragGame_;
  bool begun_ = false;
};

}  // namespace Nuvra::Module::Core
