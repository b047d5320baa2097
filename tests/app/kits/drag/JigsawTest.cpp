/*
 * Takes the jigsaw from its layout file to the last placed piece, and checks how bad layouts are
 * refused. Build puts the puzzle, the drag game and the jigsaw game on one host and switches it on
 * once their references are set. Pieces wait in curPieces in tray order and leave it when placed,
 * while allPieces stays in piece-index order until the finished pieces go. The layout tests skip
 * Build and parse text or make their own puzzles. Most tests load layouts that the content build
 * must have produced beforehand.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/flow/GameSceneController.h"
#include "app/util/VisualBounds.h"
#include "app/effects/Effect_Twinkle.h"
#include "app/kits/drag/DragGame_OneToOne.h"
#include "app/kits/drag/JigsawData.h"
#include "app/kits/drag/JigsawPuzzle.h"
#include "app/kits/drag/JigsawPuzzleGame.h"
#include "platform/render/SpriteMask.h"
#include "platform/scene/Resources.h"
#include "tests/app/kits/drag/DragKitFixture.h"

namespace kits_drag {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Both kinds are registered before loading, so a caller needs no setup of its own. A layout that
// cannot be loaded comes back as an empty asset, which the lobby test passes on to a puzzle.
plat::Asset<JigsawData> LoadLayout(const std::string& name) {
  plat::registerPictureKind();
  RegisterJigsawDataKind();
  return plat::Resources::load<JigsawData>(name);
}

// The dev 3 x 3 layout on a plain 600 x 600 picture; the board at (-2, 0),
// the tray's top at (6, 4.5).
class JigsawTest : public DragKitTest {
 protected:
  JigsawPuzzle* puzzle = nullptr;
  DragGame_OneToOne* drag = nullptr;
  JigsawPuzzleGame* game = nullptr;
  plat::Sprite* backdrop = nullptr;
  plat::SceneObject* tray = nullptr;

  // With `trayArea` (width, height) the tray object carries a VisualBounds of
  // that size, its top at the object.
  void Build(const std::string& layoutName = "Art/Dev/Jigsaw/Grid3x3", plat::Vec2 trayArea = {}) {
    auto layout = LoadLayout(layoutName);
    // ASSERT_TRUE leaves the function with a plain return, so Build has to be void.
    ASSERT_TRUE(layout) << "the content build makes the jigsaw layouts (target jigsaw-layouts)";
    plat::SceneObject* at = world().createObject("BoardPosition");
    at->setPosition({-2, 0, 0});
    tray = world().createObject("Tray");
    tray->setPosition({6, 4.5f, 0});
    if (trayArea.x > 0) {
      auto* area = tray->add<VisualBounds>();
      // The offset moves the centre down by half the height, which puts the top edge at the tray
      // object. A 4 x 6 area under the tray at (6, 4.5) is centred on (6, 1.5) and spans x 4 to 8
      // and y -1.5 to 4.5.
      area->offset = {0, -trayArea.y / 2};
      area->scale = trayArea;
    }
    backdrop = world().createObject("Backdrop")->add<plat::Sprite>(plat::Asset<plat::Picture>(Solid(10, 10), "bg"));
    // Kept inactive until the layout, picture, board position and tray are assigned, because the
    // pieces are created as soon as the host is switched on.
    plat::SceneObject* host = world().createInactiveObject("Puzzle");
    puzzle = host->add<JigsawPuzzle>();
    puzzle->data = layout;
    puzzle->targetSprite = plat::Asset<plat::Picture>(Solid(600, 600), "picture");
    drag = host->add<DragGame_OneToOne>();
    game = host->add<JigsawPuzzleGame>();
    game->boardPosition = at;
    game->piecesRect = tray;
    game->bg = backdrop;
    host->setActive(true);
    // The frame the puzzle is switched on in draws its table, board and tray already.
    EXPECT_TRUE(backdrop->enabled());
    EXPECT_NE(puzzle->board.get(), nullptr);
    EXPECT_FALSE(puzzle->curPieces.empty());
    h.stepFrames(1);
    game->pieceSuccess.add([this](const DragEventData& d) {
      events.push_back("piece " + std::to_string(d.dragObj->object().get<JigsawPiece>()->pieceIndex));
    });
    game->allPieceSuccess.add([this] { events.push_back("all"); });
    // Added after the host was switched on, and so behind the game's own subscription. The
    // last-piece test relies on that order.
    puzzle->complete.add([this] { events.push_back("complete"); });
  }
  // j is a place in the shuffled tray order, not a piece index, and must be below
  // curPieces.size().
  JigsawPiece* Waiting(std::size_t j) const { return puzzle->curPieces[j].get(); }
  plat::Vec2 Pos(JigsawPiece* p) const { return XY(p->object().position()); }
};

TEST_F(JigsawTest, PlayBeginsWithTheBoardBuiltAndThreePiecesInTheTray) {
  Build();
  EXPECT_TRUE(backdrop->enabled());
  ASSERT_EQ(puzzle->allPieces.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    JigsawPiece* p = puzzle->allPieces[static_cast<std::size_t>(i)].get();
    EXPECT_EQ(p->object().name(), "picece_" + std::to_string(i));
    EXPECT_EQ(p->pieceIndex, i);
    ASSERT_NE(p->object().find("mask"), nullptr);
    plat::SceneObject* img = p->object().find("img");
    ASSERT_NE(img, nullptr);
    const plat::Vec2 off = puzzle->data->piecesOffset[static_cast<std::size_t>(i)];
    // The picture child is shifted by the negated piece offset: a piece with offset (1, 0) has its
    // picture at (-1, 0).
    EXPECT_EQ(img->localPosition(), (plat::Vec3{-off.x, -off.y, 0}));
    EXPECT_EQ(p->borderObj.get(), p->object().find("border")->get<plat::Sprite>());
    EXPECT_EQ(p->get<plat::SortingGroup>()->sortingOrder, 10);
    // The tilt may go either way, so only its size is checked.
    EXPECT_NEAR(std::abs(p->object().localRotation()), 20.0f, 1e-4);
    // Its target is fixed by its index, wherever the tray put it.
    EXPECT_EQ(drag->GetIndexOfDragItem(p->get<DragItem>()), i);
    // The drag game pairs piece i with range i, so these ranges must follow the piece index even
    // though the tray order is random.
    const plat::Vec2 c = drag->successRanges[static_cast<std::size_t>(i)]->bounds().center();
    EXPECT_NEAR(c.x, puzzle->GetPieceCenterPosition(i).x, 1e-4);
    EXPECT_NEAR(c.y, puzzle->GetPieceCenterPosition(i).y, 1e-4);
    EXPECT_NEAR(drag->successRanges[static_cast<std::size_t>(i)]->bounds().size().x, 1.0f, 1e-3) << "radius 0.5 in world units";
  }
  // The middle cell sits on the board's centre; the board shows the picture under the cut lines.
  EXPECT_NEAR(puzzle->GetPieceCenterPosition(4).x, -2.0f, 1e-5);
  // Cell centres are 8/3 apart, a third of a board 8 wide. Cell 0 is one column left of and one
  // row above the middle cell, at about (-4.667, 2.667).
  EXPECT_NEAR(puzzle->GetPieceCenterPosition(0).x, -2.0f - 8.0f / 3, 1e-4);
  EXPECT_NEAR(puzzle->GetPieceCenterPosition(0).y, 8.0f / 3, 1e-4);
  // The lower order is drawn first: picture at -9, cut lines at -8, and the pieces at 10 above
  // both.
  EXPECT_EQ(puzzle->background->get<plat::Sprite>()->sortingOrder, -9);
  EXPECT_EQ(puzzle->puzzleLine->get<plat::Sprite>()->sortingOrder, -8);
  EXPECT_EQ(puzzle->board->parent(), &puzzle->object());

  // The three visible slots are 2 apart, the first 1.4 below the tray's origin. Sideways a piece
  // may stray up to 0.22 from the middle.
  const float ys[] = {-1.4f, -3.4f, -5.4f};
  for (std::size_t j = 0; j < 9; ++j) {
    plat::SceneObject& o = Waiting(j)->object();
    EXPECT_EQ(o.parent(), tray);
    if (j < 3) {
      EXPECT_NEAR(o.localPosition().y, ys[j], 1e-5);
      EXPECT_LE(std::abs(o.localPosition().x), 0.22f + 1e-5);
    } else {
      EXPECT_EQ(o.localPosition(), (plat::Vec3{0, -100, 0})) << "parked out of sight";
    }
  }
  std::vector<int> order;
  for (auto& p : puzzle->curPieces) order.push_back(p->pieceIndex);
  // The fixture's fixed seed makes this draw repeatable, so the check does not depend on luck in
  // each run.
  EXPECT_FALSE(std::is_sorted(order.begin(), order.end())) << "the tray order is drawn at random";
}

// Big and small pieces alike wait inside the tray, one slot each, none over another.
TEST_F(JigsawTest, WaitingPiecesFitTheTraysAreaWhateverThePuzzlesSize) {
  for (const char* layout : {"Art/Dev/Jigsaw/Grid2x2", "Art/Dev/Jigsaw/Grid3x3"}) {
    SCOPED_TRACE(layout);
    Build(layout, {4, 6});
    // This is the tray's area in world space, given by its lower corner and size: x from 6 - 4 / 2
    // = 4, y from 4.5 - 6 = -1.5.
    const plat::Rect area{4, -1.5f, 4, 6};
    std::vector<plat::Rect> boxes;
    for (std::size_t j = 0; j < std::min<std::size_t>(3, puzzle->curPieces.size()); ++j) {
      // What a child sees of a piece is its outlined shape.
      const plat::Rect box = Waiting(j)->borderObj->worldBounds();
      EXPECT_GE(box.x, area.x - 1e-3f) << j;
      EXPECT_LE(box.x + box.w, area.x + area.w + 1e-3f) << j;
      EXPECT_GE(box.y, area.y - 1e-3f) << j;
      EXPECT_LE(box.y + box.h, area.y + area.h + 1e-3f) << j;
      // Two boxes are apart when one ends below the start of the other; the tolerance lets them
      // touch.
      for (const plat::Rect& other : boxes)
        EXPECT_TRUE(box.y + box.h <= other.y + 1e-3f || other.y + other.h <= box.y + 1e-3f) << j << " overlaps";
      boxes.push_back(box);
    }
    // The old roots go at once, so the next layout's Build does not share the world with this tray
    // and puzzle.
    for (plat::SceneObject* o : world().rootObjects(world().activeScene())) world().destroyImmediate(o);
  }
}

TEST_F(JigsawTest, APieceSnapsInTheMomentTheFingerReachesItsPlace) {
  Build();
  JigsawPiece* piece = Waiting(0);
  // The fourth piece is still parked at y -100; it is kept to see which slot it gets once a place
  // is free.
  JigsawPiece* fourth = Waiting(3);
  const int i = piece->pieceIndex;
  Drag(Pos(piece), puzzle->GetPieceCenterPosition(i), 8, false);  // the finger stays down
  // The event arrives before any release, and with eight pieces left neither all nor complete may
  // follow.
  EXPECT_EQ(Take(), (Lines{"piece " + std::to_string(i)}));
  EXPECT_TRUE(piece->isSuccess);
  EXPECT_EQ(piece->object().parent(), puzzle->board.get());
  // Gives the snap time to finish; position, scale and rotation are compared only afterwards.
  h.stepSeconds(0.3f);
  EXPECT_NEAR(piece->object().position().x, puzzle->GetPieceCenterPosition(i).x, 1e-4);
  EXPECT_NEAR(piece->object().position().y, puzzle->GetPieceCenterPosition(i).y, 1e-4);
  EXPECT_NEAR(piece->object().lossyScale().x, puzzle->PuzzleToShowScaleMultiplier(), 1e-4) << "full board size";
  EXPECT_NEAR(piece->object().rotation(), 0.0f, 1e-4);
  // The next waiting piece moved up into view.
  ASSERT_EQ(puzzle->curPieces.size(), 8u);
  // Removing entry 0 moves the others down by one, so the piece that was fourth is now third and
  // belongs in the slot at y -5.4.
  EXPECT_EQ(Waiting(2), fourth);
  EXPECT_NEAR(fourth->object().localPosition().y, -5.4f, 1e-5);
  // Lifting the finger after the snap must not report the piece again.
  Release(puzzle->GetPieceCenterPosition(i));
  EXPECT_TRUE(Take().empty());
  Drag(Pos(piece), {6, 0});  // placed pieces are not picked up again
  EXPECT_EQ(piece->object().parent(), puzzle->board.get());
}

TEST_F(JigsawTest, APieceReleasedOverAnotherPlaceGoesBackToTheTray) {
  Build();
  JigsawPiece* piece = Waiting(1);
  // Adding 4 modulo 9 gives a valid index that differs from the piece's own: 7 becomes 11 % 9 = 2.
  const int other = (piece->pieceIndex + 4) % 9;
  // Position and scale are taken before the drag, since both must be restored after the miss.
  const plat::Vec3 home = piece->object().position();
  const plat::Vec3 trayScale = piece->object().localScale();
  Drag(Pos(piece), puzzle->GetPieceCenterPosition(other), 8);
  // The fixture does not record misses for the jigsaw, so an empty log means that no piece was
  // reported as placed.
  EXPECT_TRUE(Take().empty());
  h.stepSeconds(0.4f);
  EXPECT_FALSE(piece->isSuccess);
  EXPECT_EQ(piece->get<DragItem>()->DragState, DragItem::EDragState::Normal);
  EXPECT_NEAR(piece->object().position().x, home.x, 1e-3);
  EXPECT_NEAR(piece->object().position().y, home.y, 1e-3);
  EXPECT_NEAR(piece->object().localScale().x, trayScale.x, 1e-4);
  EXPECT_EQ(puzzle->curPieces.size(), 9u);
  // The piece keeps its entry in the waiting list too, so the other tray pieces have no reason to
  // move.
  EXPECT_EQ(Waiting(1), piece);
}

TEST_F(JigsawTest, TheLastPieceFinishesThePuzzleBeforeItsOwnPieceEvent) {
  Build();
  for (int placed = 0; placed < 9; ++placed) {
    ASSERT_FALSE(puzzle->curPieces.empty());
    // With three or fewer left, all of them are in view.
    const std::size_t left = puzzle->curPieces.size();
    // The lowest visible slot is at y -5.4 and parked pieces are at -100, so -6 separates the two.
    for (std::size_t j = 0; j < std::min<std::size_t>(left, 3); ++j)
      EXPECT_GT(Waiting(j)->object().localPosition().y, -6.0f);
    JigsawPiece* piece = Waiting(0);
    Drag(Pos(piece), puzzle->GetPieceCenterPosition(piece->pieceIndex), 6);
    h.stepFrames(2);
  }
  std::vector<std::string> got = Take();
  // Eight earlier piece lines precede the final group; the three lines at the end show the order
  // in which the last placement unfolds.
  ASSERT_GE(got.size(), 3u);
  const Lines tail(got.end() - 3, got.end());
  // The game hears the puzzle's completion first (it subscribed first) and raises allPieceSuccess inside it.
  EXPECT_EQ(tail[0], "all");
  EXPECT_EQ(tail[1], "complete");
  // Searching backwards from position 0 can match only at the start, so this is a starts-with
  // test.
  EXPECT_EQ(tail[2].rfind("piece ", 0), 0u);
  EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const std::string& s) { return s.rfind("piece", 0) == 0; }), 9);
  std::vector<Nuvra::Effect_Twinkle*> twinkles;
  world().findComponents(twinkles);
  EXPECT_EQ(twinkles.size(), 1u) << "the twinkle over the screen";
  EXPECT_FALSE(puzzle->puzzleLine) << "the cut lines go at once";
  ASSERT_TRUE(puzzle->background);
  // After half a second the pieces are partly faded but still exist; after 1.2 seconds in total
  // their references must be empty.
  h.stepSeconds(0.5f);
  JigsawPiece* any = puzzle->allPieces[0].get();
  ASSERT_NE(any, nullptr);
  EXPECT_LT(any->object().find("img")->get<plat::Sprite>()->color.a, 0.9f);
  h.stepSeconds(0.7f);
  for (auto& p : puzzle->allPieces) EXPECT_FALSE(p) << "pieces are gone after their fade";
  EXPECT_TRUE(puzzle->background) << "the finished picture stays";
}

// Every layout under content: a piece put in its place sits on its cell's
// centre, and the placed masks cover the board exactly once (each point of the
// picture belongs to one piece, none sticks out).
TEST_F(DragKitTest, EveryContentLayoutAgreesWithThePieceCentres) {
  const fs::path content = testkit::sourceDir() / "content";
  int layouts = 0;
  for (const auto& entry : fs::recursive_directory_iterator(content)) {
    if (entry.path().extension() != ".jigsaw") continue;
    // Resources are named by their path below content without the extension, so
    // Art/Dev/Jigsaw/Grid3x3.jigsaw becomes Art/Dev/Jigsaw/Grid3x3.
    const std::string name = fs::relative(entry.path(), content).replace_extension().generic_string();
    SCOPED_TRACE(name);
    ++layouts;
    auto layout = LoadLayout(name);
    ASSERT_TRUE(layout) << "the content build makes the jigsaw layouts (target jigsaw-layouts)";
    const JigsawData& d = *layout;
    EXPECT_EQ(d.puzzleLine->width(), static_cast<int>(d.puzzleImgPixelSize.x));
    EXPECT_EQ(d.puzzleLine->height(), static_cast<int>(d.puzzleImgPixelSize.y));
    EXPECT_FLOAT_EQ(d.puzzleImgPixelSize.x / d.piecesCount.x, d.puzzleImgPixelSize.y / d.piecesCount.y) << "square cells";

    plat::SceneObject* host = world().createObject("Puzzle " + name);
    host->setPosition({1.5f, -0.5f, 0});
    auto* p = host->add<JigsawPuzzle>();
    p->targetPuzzleSize = 6;
    p->data = layout;
    // The picture has half the layout's pixels each way, so the scale from picture to puzzle must
    // come out as 2.
    p->targetSprite = plat::Asset<plat::Picture>(Solid(static_cast<int>(d.puzzleImgPixelSize.x) / 2,
                                                       static_cast<int>(d.puzzleImgPixelSize.y) / 2), "half");
    // No jigsaw game sits on this host, so the test makes the pieces and then the board itself.
    p->CreatePieces();
    p->CreateBoard();
    // Away from the origin, a piece centre computed without the board's position would not pass.
    p->board->setPosition({1.5f, -0.5f, 0});
    EXPECT_FLOAT_EQ(p->TexToPuzzleScaleMultiplier(), 2.0f);
    std::vector<plat::SpriteMask*> masks;
    for (auto& piece : p->allPieces) {
      // Places the piece without any dragging, and its position is read with no frame in between.
      p->SuccessPiece(piece.get());
      const plat::Vec2 at = XY(piece->object().position());
      EXPECT_NEAR(at.x, p->GetPieceCenterPosition(piece->pieceIndex).x, 1e-4) << piece->pieceIndex;
      EXPECT_NEAR(at.y, p->GetPieceCenterPosition(piece->pieceIndex).y, 1e-4) << piece->pieceIndex;
      masks.push_back(piece->object().find("mask")->get<plat::SpriteMask>());
    }
    // The target size is the board's width; the height follows from the layout's proportions.
    const float w = p->targetPuzzleSize, hgt = w * d.puzzleImgPixelSize.y / d.puzzleImgPixelSize.x;
    const int n = 60;
    int samples = 0, once = 0, outside = 0;
    for (int iy = 0; iy < n; ++iy)
      for (int ix = 0; ix < n; ++ix) {
        // Samples sit in the middle of a 60 x 60 grid over the board, which keeps them off its
        // outer edge: with width 6 the first x is 1.5 - 3 + 0.05 = -1.45.
        const plat::Vec2 q{1.5f - w / 2 + w * (ix + 0.5f) / n, -0.5f - hgt / 2 + hgt * (iy + 0.5f) / n};
        const auto covering = std::count_if(masks.begin(), masks.end(), [q](plat::SpriteMask* m) { return m->covers(q); });
        ++samples;
        once += covering == 1;
        // Just outside the board nothing is covered.
        const plat::Vec2 out{q.x, -0.5f + hgt / 2 + 0.05f};
        outside += std::count_if(masks.begin(), masks.end(), [out](plat::SpriteMask* m) { return m->covers(out); }) > 0;
      }
    // Of 3600 samples at least 3528 must have exactly one mask; the remaining 2 percent leaves
    // room for points on the seams between pieces.
    EXPECT_GE(once, samples * 98 / 100) << "points covered by exactly one piece";
    EXPECT_EQ(outside, 0);
    world().destroyImmediate(host);
  }
  // Without a lower bound the test would pass when the search found no layouts at all.
  EXPECT_GE(layouts, 2);
}

}  // namespace
}  // namespace kits_drag

namespace kits_drag {
namespace {

TEST_F(DragKitTest, LayoutFilesThatDoNotAgreeAreRefusedWithTheReason) {
  // The accepted baseline: a count of [2, 1] means two pieces, so the mask, border and offset
  // lists have two entries each.
  const std::string ok =
      R"({"puzzleImgPixelSize": [400, 400], "piecesCount": [2, 1], "puzzleLine": "L",
          "piecesMask": ["m0", "m1"], "piecesBorder": ["b0", "b1"], "piecesOffset": [[-1, 0], [1, 0]]})";
  auto data = JigsawData::Parse(ok, "ok");
  EXPECT_EQ(data->PiecesCount(), 2);
  EXPECT_EQ(data->piecesOffset[1].x, 1.0f);

  struct Case {
    const char* json;
    // Only a part of the error message, searched for as a substring.
    const char* reason;
  };
  // Texts that stop after the sizes still have to report the size or count, so those checks come
  // before the ones on the lists. The offset 1e39 is valid JSON but beyond the float range of
  // about 3.4e38, so it cannot be kept as a finite number.
  const Case cases[] = {
      {"[1, 2]", "not a JSON object"},
      {R"({"puzzleImgPixelSize": [400, 400], "piecesCount": [2, 1], "puzzleLine": "L",
           "piecesMask": ["m0", "m1"], "piecesBorder": ["b0", "b1"], "piecesOffset": [[0, 0], [1e39, 0]]})",
       "piecesOffset must be [x, y] of finite numbers"},
      {R"({"puzzleImgPixelSize": [400, "400"], "piecesCount": [2, 1]})", "puzzleImgPixelSize must be [x, y]"},
      {R"({"piecesCount": [2, 1]})", "puzzleImgPixelSize"},
      {R"({"puzzleImgPixelSize": [0, 400], "piecesCount": [2, 1]})", "must be positive"},
      {R"({"puzzleImgPixelSize": [400, 400], "piecesCount": [0, 1]})", "piecesCount"},
      {R"({"puzzleImgPixelSize": [400, 400], "piecesCount": [2, 1], "puzzleLine": "L",
           "piecesMask": ["m0"], "piecesBorder": ["b0", "b1"], "piecesOffset": [[0, 0], [1, 0]]})",
       "piecesMask has 1 entries for 2 pieces"},
      {R"({"puzzleImgPixelSize": [400, 400], "piecesCount": [2, 1], "puzzleLine": "L",
           "piecesMask": ["m0", "m1"], "piecesBorder": ["b0", "b1"], "piecesOffset": [[0, 0]]})",
       "piecesOffset"},
  };
  for (const Case& c : cases) {
    try {
      JigsawData::Parse(c.json, "bad");
      // Reached only when Parse did not throw; the failure is recorded and the remaining cases
      // still run.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("\"bad\""), std::string::npos) << "names the layout";
    }
  }
}

// A layout that is missing, empty or cut short leaves a puzzle that could
// never be finished: the child is sent back to the lobby instead.
TEST_F(DragKitTest, APuzzleWithoutAUsableLayoutSendsTheChildBackToTheLobby) {
  // The process id in the folder name keeps test runs at the same time from sharing files.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("kits_drag_layouts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Layouts");
  // The unnamed stream creates the file and closes it at the end of the statement, so the empty
  // file is on disk before it is loaded.
  std::ofstream(root / "Layouts/Empty.jigsaw.json");
  std::ofstream(root / "Layouts/Cut.jigsaw.json") << R"({"puzzleImgPixelSize": [400, 400], "piecesCou)";
  // With this extra root, names such as Layouts/Empty resolve to the files just written.
  plat::Resources::addRoot(root);
  const struct {
    const char* layout;
    const char* why;
  } cases[] = {{"Art/Dev/Jigsaw/NoSuchLayout", "no such file"},
               {"Layouts/Empty", "not a JSON object"},
               {"Layouts/Cut", "not a JSON object"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    // Resets the controller for each case, so that the count of 1 below belongs to this layout
    // alone.
    GameSceneController::ResetForTests();
    plat::SceneObject* host = world().createInactiveObject("Puzzle");
    auto* puzzle = host->add<JigsawPuzzle>();
    puzzle->data = LoadLayout(c.layout);
    host->add<DragGame_OneToOne>();
    auto* game = host->add<JigsawPuzzleGame>();
    host->setActive(true);
    // The puzzle must give up by itself within these two frames; no touch is made.
    h.stepFrames(2);
    EXPECT_TRUE(puzzle->allPieces.empty());
    EXPECT_TRUE(game->DragGame()->curDraggableItems.empty());
    EXPECT_TRUE(h.log().contains(std::string("cannot load jigsaw \"") + c.layout + "\": ")) << "names the file";
    EXPECT_TRUE(h.log().contains(c.why));
    EXPECT_EQ(GameSceneController::BrokenScenesLeft(), 1);
    // The host is removed before the next case, so the old puzzle cannot add to that case's count
    // or log.
    world().destroy(host);
    h.stepFrames(1);
  }
  // One line for each of the three cases, so a puzzle does not repeat its report in later frames.
  EXPECT_EQ(h.log().count("has no layout; back to the lobby"), 3u);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kits_drag
