/*
 * Turns a layout asset and one picture into scene objects: a board showing the picture with its
 * cut lines, and one masked copy of the picture per piece. Both are sized by the same two factors,
 * one fitting the layout to the wanted width and one fitting the picture to the layout.
 * CreatePieces fills both piece lists, and SuccessPiece then takes pieces out of curPieces until
 * it is empty, which raises complete. The board must exist before a piece is placed, because
 * without it the piece is counted but not moved.
 */
#include "app/kits/drag/JigsawPuzzle.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"

namespace Nuvra::Module::Core {

namespace {

std::string PieceName(int index) {
  std::string name = JigsawPuzzle::PIECE_NAME_FORMAT;
  const std::string hole = "{0}";
  name.replace(name.find(hole), hole.size(), std::to_string(index));
  return name;
}

}  // namespace

bool JigsawPuzzle::HasLayout() const { return data.get() && data->PiecesCount() > 0; }

int JigsawPuzzle::Columns() const { return data.get() ? data->piecesCount.x : 0; }
int JigsawPuzzle::Rows() const { return data.get() ? data->piecesCount.y : 0; }

// A layout 1600 pixels wide is 16 units at 100 pixels per unit, so a target of 8 gives 8 * 100 /
// 1600 = 0.5. Without data the factor is 1, which leaves sizes as they are.
float JigsawPuzzle::PuzzleToShowScaleMultiplier() const {
  if (!data.get()) return 1.0f;
  return targetPuzzleSize * 100.0f / data->puzzleImgPixelSize.x;
}

// A picture 800 pixels wide on a layout 1600 pixels wide gives 2. The width check keeps an empty
// picture from causing a division by zero.
float JigsawPuzzle::TexToPuzzleScaleMultiplier() const {
  const plat::Picture* pic = targetSprite.get();
  if (!data.get() || !pic || pic->width() <= 0) return 1.0f;
  return data->puzzleImgPixelSize.x / static_cast<float>(pic->width());
}

// The layout's width cancels out, leaving targetPuzzleSize / columns: a target of 8 with 4 columns
// gives cells 2 units wide.
float JigsawPuzzle::PieceSize() const {
  if (!HasLayout()) return 0.0f;
  return data->puzzleImgPixelSize.x / 100.0f / static_cast<float>(Columns()) * PuzzleToShowScaleMultiplier();
}

void JigsawPuzzle::CreateBoard() {
  if (!HasLayout()) {
    plat::Log::error("JigsawPuzzle: no layout on \"" + object().path() + "\"");
    return;
  }
  plat::World& w = world();
  plat::SceneObject* boardObj = w.createObject("board");
  boardObj->setLocalScale(boardObj->localScale() * PuzzleToShowScaleMultiplier());
  boardObj->setParent(&object(), true);

  plat::SceneObject* bgObj = w.createObject("background image", boardObj);
  auto* bgSprite = bgObj->add<plat::Sprite>(targetSprite);
  const float tex = TexToPuzzleScaleMultiplier();
  bgObj->setLocalScale({tex, tex, tex});
  // Both orders are negative and the picture's is the lower one, so the cut lines draw over it.
  bgSprite->sortingOrder = BACKGROUND_ORDER;

  plat::SceneObject* lineObj = w.createObject("puzzle line", boardObj);
  auto* lineSprite = lineObj->add<plat::Sprite>(data->puzzleLine);
  lineSprite->sortingOrder = PUZZLE_LINE_ORDER;

  board = boardObj;
  background = bgObj;
  puzzleLine = lineObj;
}

void JigsawPuzzle::CreatePieces() {
  allPieces.clear();
  if (!HasLayout()) {
    plat::Log::error("JigsawPuzzle: no layout on \"" + object().path() + "\"");
    curPieces.clear();
    return;
  }
  const int n = data->PiecesCount();
  allPieces.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) allPieces.emplace_back(CreatePiece(i));
  // allPieces keeps index order for good, while this copy shrinks and may be reordered.
  curPieces = allPieces;
}

JigsawPiece* JigsawPuzzle::CreatePiece(int index) {
  if (!HasLayout() || index < 0 || index >= data->PiecesCount()) {
    plat::Log::error("JigsawPuzzle.CreatePiece: no piece " + std::to_string(index) + " in the layout");
    return nullptr;
  }
  plat::World& w = world();
  const auto i = static_cast<std::size_t>(index);
  plat::SceneObject* obj = w.createObject(PieceName(index));
  auto* piece = obj->add<JigsawPiece>();
  piece->pieceIndex = index;
  obj->setLocalScale(obj->localScale() * PuzzleToShowScaleMultiplier());
  obj->add<plat::SortingGroup>();

  plat::SceneObject* maskObj = w.createObject("mask", obj);
  maskObj->add<plat::SpriteMask>(data->piecesMask[i]);

  plat::SceneObject* imgObj = w.createObject("img", obj);
  auto* img = imgObj->add<plat::Sprite>(targetSprite);
  img->maskInteraction = plat::MaskInteraction::VisibleInsideMask;
  const float tex = TexToPuzzleScaleMultiplier();
  imgObj->setLocalScale({tex, tex, tex});
  const plat::Vec2 off = data->piecesOffset[i];
  // The picture moves opposite to the piece's offset, so the part belonging to this piece lies at
  // the piece's origin, under the mask. With an offset of (2, 1) the picture sits at (-2, -1), and
  // its point (2, 1) lands on the origin.
  imgObj->setLocalPosition({-off.x, -off.y, 0});

  plat::SceneObject* borderObj = w.createObject("border", obj);
  auto* border = borderObj->add<plat::Sprite>(data->piecesBorder[i]);
  border->sortingOrder = 1;  // over the picture inside the piece's group
  piece->borderObj = border;
  return piece;
}

plat::Vec2 JigsawPuzzle::GetPieceCenterPosition(int index) const {
  const plat::SceneObject* b = board.get();
  const plat::Vec3 origin = b ? b->position() : plat::Vec3{};
  const int cols = std::max(Columns(), 1);
  const int c = index % cols;
  const int r = index / cols;
  // Cells are counted from the board's centre, so layouts of any size line up
  // (for three columns and rows the middle cell sits on the centre).
  const float cx = static_cast<float>(c) - static_cast<float>(cols - 1) * 0.5f;
  // Rows count downwards while y points up, hence the subtraction below. In a 3 x 3 layout index 5
  // is column 2, row 1, which gives cx = 1 and ry = 0: one cell to the right of the board's
  // centre.
  const float ry = static_cast<float>(r) - static_cast<float>(std::max(Rows(), 1) - 1) * 0.5f;
  const float size = PieceSize();
  return {origin.x + cx * size, origin.y - ry * size};
}

void JigsawPuzzle::SuccessPiece(JigsawPiece* piece) {
  if (!piece) return;
  if (plat::SceneObject* b = board.get()) {
    piece->object().setParent(b, true);
    const int index = piece->pieceIndex;
    if (HasLayout() && index >= 0 && index < data->PiecesCount()) {
      const plat::Vec2 off = data->piecesOffset[static_cast<std::size_t>(index)];
      // The offset goes in unscaled, because the board's own scale already brings picture units to
      // the shown size.
      piece->object().setLocalPosition({off.x, off.y, 0});
    }
  }
  const plat::Ref<JigsawPiece> ref(piece);
  auto it = std::find(curPieces.begin(), curPieces.end(), ref);
  const bool wasWaiting = it != curPieces.end();
  if (wasWaiting) curPieces.erase(it);
  // Set before complete is raised, so listeners find the last piece already marked as placed.
  piece->isSuccess = true;
  // A piece placed twice must not finish the puzzle twice.
  if (wasWaiting && curPieces.empty()) complete.raise();
}

}  // namespace Nuvra::Module::Core
