// The dev scenes load from the content and their dev player finishes each
// game through pointer events alone.
#include <gtest/gtest.h>

#include "app/dev/DevTypes.h"
#include "app/dev/DragGameAutoPlayer.h"
#include "app/kits/drag/DragGame_OneTarget.h"
#include "app/kits/drag/JigsawPuzzleGame.h"
#include "platform/scene/SceneLoader.h"
#include "tests/app/kits/drag/DragKitFixture.h"

namespace kits_drag {
namespace {

// Registers the development types before any load, since the loader has to know the component
// types a scene names.
class DevScenesTest : public DragKitTest {
 protected:
  plat::SceneLoader loader{world()};
  DevScenesTest() { Bramblecove::RegisterDevTypes(plat::types()); }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. It can therefore
  // return null, and each caller asserts the result again before using it.
  DragGameAutoPlayer* Load(const std::string& scene) {
    loader.loadNow(scene);
    auto* player = world().findComponent<DragGameAutoPlayer>();
    EXPECT_NE(player, nullptr);
    return player;
  }
};

TEST_F(DevScenesTest, TheDragGameSceneIsPlayedToTheEnd) {
  DragGameAutoPlayer* player = Load("dev/DragGame");
  ASSERT_NE(player, nullptr);
  auto* game = world().findComponent<DragGame_OneTarget>();
  ASSERT_NE(game, nullptr);
  // Failed and wrong drops share one counter, so the single planned miss counts whichever of the
  // two events reports it.
  int wrongOrFail = 0, success = 0;
  game->itemFail.add([&](const DragEventData&) { ++wrongOrFail; });
  game->itemWrong.add([&](const DragEventData&) { ++wrongOrFail; });
  game->itemSuccess.add([&](const DragEventData&) { ++success; });
  // The limit of 30 * 60 = 1800 steps turns a game that gets stuck into a failed check and not an
  // endless loop.
  ASSERT_TRUE(h.stepUntil([&] { return player->Finished(); }, 30 * 60));
  EXPECT_EQ(success, 2) << "the two food items";
  EXPECT_EQ(wrongOrFail, 1) << "the one miss it shows first";
  // The success indexes point into curDraggableItems, so they tell which items must have ended as
  // complete.
  for (int i : game->successItemIndexes)
    EXPECT_EQ(game->curDraggableItems[static_cast<std::size_t>(i)]->DragState, DragItem::EDragState::DragComplete);
}

TEST_F(DevScenesTest, TheJigsawSceneIsPlayedToTheEnd) {
  DragGameAutoPlayer* player = Load("dev/Jigsaw");
  ASSERT_NE(player, nullptr);
  auto* game = world().findComponent<JigsawPuzzleGame>();
  ASSERT_NE(game, nullptr);
  int finished = 0;
  game->allPieceSuccess.add([&] { ++finished; });
  ASSERT_TRUE(h.stepUntil([&] { return player->Finished(); }, 30 * 120));
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(game->Puzzle()->curPieces.empty());
  // The picture changes after the last piece is placed, so time must pass before the background is
  // there and the puzzle line is gone.
  h.stepSeconds(1.2f);
  ASSERT_TRUE(game->Puzzle()->background);
  EXPECT_FALSE(game->Puzzle()->puzzleLine);
}

}  // namespace
}  // namespace kits_drag
