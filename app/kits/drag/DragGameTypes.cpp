/*
 * Describes the drag games and jigsaw classes to the registry by tying text names to member
 * pointers and enum values. The jigsaw resource kind goes in first, then the enums, then the base
 * component ahead of the two variants that name it. The quoted names are the link to scene data,
 * so changing one cuts off the data that still uses the old name.
 */
#include "app/kits/drag/DragGameTypes.h"

#include "app/kits/drag/DragGame.h"
#include "app/kits/drag/DragGame_OneTarget.h"
#include "app/kits/drag/DragGame_OneToOne.h"
#include "app/kits/drag/JigsawData.h"
#include "app/kits/drag/JigsawPiece.h"
#include "app/kits/drag/JigsawPuzzle.h"
#include "app/kits/drag/JigsawPuzzleGame.h"
#include "platform/scene/TypeRegistry.h"

namespace Nuvra::Module::Core {

void RegisterDragGameTypes(plat::TypeRegistry& r) {
  // Returns early if the kind is already there, so a repeated registration leaves it alone.
  RegisterJigsawDataKind();
  using DG = DragGame;
  // The list is written by hand: a new enum value needs its own entry here.
  r.enumeration<DG::ESuccessType>("ESuccessType", {{"Success", DG::ESuccessType::Success},
                                                   {"Wrong", DG::ESuccessType::Wrong},
                                                   {"Fail", DG::ESuccessType::Fail}});
  r.enumeration<DG::EItemAppearType>("EItemAppearType", {{"Instantly", DG::EItemAppearType::Instantly},
                                                         {"Fade", DG::EItemAppearType::Fade},
                                                         {"UpDown", DG::EItemAppearType::UpDown}});
  // DragGame is abstract; it is entered for the fields and methods that the variants refer to
  // through base. curDraggableItems and dragController are filled at run time and so are left out.
  r.component<DragGame>("DragGame")
      .field("dragItems", &DragGame::dragItems)
      .field("itemBackPanel", &DragGame::itemBackPanel)
      .field("shufflePosition", &DragGame::shufflePosition)
      .field("checkWhileDragging", &DragGame::checkWhileDragging)
      .field("tapToPlace", &DragGame::tapToPlace)
      .field("dropAreaScale", &DragGame::dropAreaScale)
      .method("ShufflePosition", &DragGame::ShufflePosition)
      .method("RemoveAllItems", &DragGame::RemoveAllItems);
  // successItemIndexes counts from 0 in the order the items were added, so reordering dragItems
  // means changing these numbers too.
  r.component<DragGame_OneTarget>("DragGame_OneTarget")
      .base<DragGame>()
      .field("successRange", &DragGame_OneTarget::successRange)
      .field("successItemIndexes", &DragGame_OneTarget::successItemIndexes);
  // Here the order of successRanges has to follow that of dragItems.
  r.component<DragGame_OneToOne>("DragGame_OneToOne")
      .base<DragGame>()
      .field("successRanges", &DragGame_OneToOne::successRanges);

  r.component<JigsawPiece>("JigsawPiece").field("isSuccess", &JigsawPiece::isSuccess).field("pieceIndex", &JigsawPiece::pieceIndex);
  r.component<JigsawPuzzle>("JigsawPuzzle")
      .field("targetPuzzleSize", &JigsawPuzzle::targetPuzzleSize)
      .field("data", &JigsawPuzzle::data)
      .field("targetSprite", &JigsawPuzzle::targetSprite);
  r.component<JigsawPuzzleGame>("JigsawPuzzleGame")
      .field("boardPosition", &JigsawPuzzleGame::boardPosition)
      .field("piecesRect", &JigsawPuzzleGame::piecesRect)
      .field("bg", &JigsawPuzzleGame::bg)
      .field("itemOrder", &JigsawPuzzleGame::itemOrder)
      .field("itemDragOrder", &JigsawPuzzleGame::itemDragOrder)
      .field("successRadius", &JigsawPuzzleGame::successRadius)
      .method("ArrangePieces", &JigsawPuzzleGame::ArrangePieces)
      .method("ArrangePiecesToRandom", &JigsawPuzzleGame::ArrangePiecesToRandom);
}

}  // namespace Nuvra::Module::Core
