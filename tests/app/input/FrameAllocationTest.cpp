// Counts heap allocations while warm frames run with inputs being tapped, an
// item being dragged and back keys looking: none once warm.
#include <gtest/gtest.h>

#include "app/input/BackKey.h"
#include "app/input/DragController.h"
#include "app/input/DragItem.h"
#include "app/input/UserInput_Continuous.h"
#include "tests/app/input/InputFixture.h"
#include "tests/testkit/AllocationCounter.h"

using namespace Nuvra::Module::Core;

namespace {

class InputFrames : public inputtest::InputTest {};

TEST_F(InputFrames, WarmFramesWithTapsAndADragAllocateNothing) {
  int successes = 0;
  for (int i = 0; i < 8; ++i) {
    auto* tapper = box("tapper", {-4.0f + static_cast<float>(i), -3, 0})->object().add<UserInput_Continuous>();
    tapper->onSuccess.add([&](const UserInputEventData&) { ++successes; });
  }
  auto* drag = world().createObject("game")->add<DragController>();
  plat::BoxCollider* item = box("item", {0, 2, 0});
  item->object().add<DragItem>();
  drag->AddDraggingItem(item);
  int drags = 0;
  drag->itemSelected.add([&](const DragEventData&) { ++drags; });
  world().createObject("lobby")->add<BackKey>();
  world().createObject("popup")->add<BackKey>();
  h.stepFrames(2);

  // A finger dragging the item every frame, then taps on the tappers every
  // fifth frame; each phase once to warm up, then both counted.
  auto phases = [&] {
    touchDown(1, item->object().position());
    for (int f = 0; f < 60; ++f) {
      touchMove(1, {static_cast<float>(f % 7) - 3.0f, 2, 0});
      h.stepFrames(1);
    }
    touchUp(1, {0, 2, 0});
    for (int f = 0; f < 60; ++f) {
      if (f % 5 == 0) tap({-4.0f + static_cast<float>(f % 8), -3, 0}, 2);
      h.stepFrames(1);
    }
  };
  phases();
  const int warmSuccesses = successes;
  testalloc::start();
  phases();
  const long allocations = testalloc::stop();
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(successes - warmSuccesses, 10);
  EXPECT_EQ(drags, 2);
  EXPECT_EQ(drag->state, DragController::EDragState::Normal);
}

}  // namespace
