#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace Nuvra::Module::Core {

// Columns (x) and rows (y) of a layout.
struct JigsawCount {
  int x = 0;
  int y = 0;
};

// One puzzle layout, a content asset ("<name>.jigsaw.json" with its pictures,
// written by the jigsaw layout tool): pre-drawn piece shapes, outlines, the
// cut lines and where every piece sits on the picture.
//
// Piece index i lies in column i mod columns and row i div columns, row 0 at
// the top. Every mask and border picture is centred on its piece's cell, so a
// piece's origin is its cell's centre.
struct JigsawData {
  // Only the width is used.
  plat::Vec2 puzzleImgPixelSize{};
  JigsawCount piecesCount{};
  plat::Asset<plat::Picture> puzzleLine;
  std::vector<plat::Asset<plat::Picture>> piecesMask;
  std::vector<plat::Asset<plat::Picture>> piecesBorder;
  // The piece's place relative to the picture's centre, in picture units
  // (pixels ÷ 100), y up.
  std::vector<plat::Vec2> piecesOffset;

  int PiecesCount() const { return piecesCount.x * piecesCount.y; }

  // Reads the asset's JSON; throws std::runtime_error naming the problem when
  // counts, sizes or list lengths do not agree. Pictures load by name.
  static std::shared_ptr<JigsawData> Parse(std::string_view json, const std::string& nameForErrors);
};

// The "jigsaw" resource kind (".jigsaw.json"). Safe to call more than once.
void RegisterJigsawDataKind();

}  // namespace Nuvra::Module::Core
