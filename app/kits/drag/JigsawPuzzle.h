#pragma once
#include <vector>

#include "app/kits/drag/JigsawData.h"
#include "app/kits/drag/JigsawPiece.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace Nuvra::Module::Core {

// Builds a jigsaw board and its pieces from a layout asset and knows where
// every piece belongs.
class JigsawPuzzle : public plat::Component {
 public:
  static constexpr int BACKGROUND_ORDER = -9;
  static constexpr int PUZZLE_LINE_ORDER = -8;
  static constexpr const char* PIECE_NAME_FORMAT = "picece_{0}";

  // Raised when the last piece is placed.
  plat::Event<> complete;

  float targetPuzzleSize = 8.0f;
  plat::Asset<JigsawData> data;
  plat::Asset<plat::Picture> targetSprite;

  plat::ObjectRef board;
  plat::ObjectRef background;
  plat::ObjectRef puzzleLine;
  // Every piece in index order.
  std::vector<plat::Ref<JigsawPiece>> allPieces;
  // Pieces not yet placed; after set-up in tray order.
  std::vector<plat::Ref<JigsawPiece>> curPieces;

  // Scale that makes the picture, at 100 pixels per unit, targetPuzzleSize wide.
  float PuzzleToShowScaleMultiplier() const;
  // Lets a picture of another resolution cover the layout's area.
  float TexToPuzzleScaleMultiplier() const;
  // Width (and height) of one cell in world units.
  float PieceSize() const;
  float PieceGapDistance() const { return PieceSize(); }
  int Columns() const;
  int Rows() const;

  void CreateBoard();
  void CreatePieces();
  JigsawPiece* CreatePiece(int index);
  // World point of the centre of the piece's cell on the board.
  plat::Vec2 GetPieceCenterPosition(int index) const;
  // Puts the piece into its place on the board; the last one raises complete.
  void SuccessPiece(JigsawPiece* piece);

  // False (with one error line) when the layout or the picture is missing.
  bool HasLayout() const;
};

}  // namespace Nuvra::Module::Core
