#include <gtest/gtest.h>

#include "app/kits/drag/DragGame_OneToOne.h"
#include "platform/render/RenderSystem.h"
#include "tests/app/kits/drag/DragKitFixture.h"
#include "tests/testkit/AllocationCounter.h"

namespace kits_drag {
namespace {

// A held drag judged every frame is the drag game's hot path. With a render
// system, as in the app, the main camera is found without a search.
TEST_F(DragKitTest, WarmFramesOfAJudgedDragAllocateNothing) {
  plat::RenderSystem render(world());
  std::vector<DragItem*> items;
  std::vector<plat::BoxCollider*> targets;
  plat::SceneObject* host = world().createInactiveObject("Game");
  auto* game = host->add<DragGame_OneToOne>();
  for (int i = 0; i < 6; ++i) {
    items.push_back(MakeItem("item" + std::to_string(i), {-6.0f, 4.0f - 1.5f * i, 0}));
    targets.push_back(MakeArea("target" + std::to_string(i), {5.0f, 4.0f - 1.5f * i, 0}, {1, 1}));
    game->dragItems.emplace_back(items.back());
    game->successRanges.emplace_back(targets.back());
  }
  game->checkWhileDragging = true;
  host->setActive(true);
  int selected = 0;
  game->itemSelected.add([&](const DragEventData&) { ++selected; });
  h.stepFrames(2);

  input.pressAtWorld(plat::PointerKind::Touch, 1, {-6, 4, 0});
  for (int f = 0; f < 10; ++f) {
    input.moveAtWorld(plat::PointerKind::Touch, 1, {-6.0f + 0.1f * f, 4, 0});
    h.stepFrames(1);
  }
  testalloc::start();
  for (int f = 0; f < 60; ++f) {
    input.moveAtWorld(plat::PointerKind::Touch, 1, {-5.0f + 0.05f * (f % 20), 3.5f, 0});
    h.stepFrames(1);
  }
  EXPECT_EQ(testalloc::stop(), 0);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(game->dragController->state, DragController::EDragState::Dragging);
  Release({0, 0});
}

}  // namespace
}  // namespace kits_drag
