/*
 * Checks that pointer gestures stop allocating once a few have warmed the input tables, even while
 * a handler holds the pressed record.
 */
#include <gtest/gtest.h>

#include "platform/input/PointerInput.h"
#include "tests/testkit/AllocationCounter.h"

namespace {

using namespace plat;

TEST(FrameAllocation, WarmPressDragReleaseAllocatesNothing) {
  PointerInput::resetForTests();
  PointerInput& in = PointerInput::instance();
  PointerPtr held;
  int drags = 0;
  in.pressed.add([&](const PointerPtr& p) { held = p; });  // a holder, as the pointer layer keeps one
  in.dragged.add([&](const PointerPtr&) { ++drags; });
  in.released.add([&](const PointerPtr&) { held.reset(); });
  auto gesture = [&](int id) {
    in.touchDown(id, {10, 10});
    for (int i = 0; i < 5; ++i) in.touchMove(id, {10.0f + static_cast<float>(i), 10});
    in.touchUp(id, {20, 10});
    in.moveCursor({static_cast<float>(id), 0});
  };
  // Ids 0 to 3 warm up first; the counted gestures reuse 0 to 2.
  for (int i = 0; i < 4; ++i) gesture(i);
  testalloc::start();
  for (int i = 0; i < 50; ++i) gesture(i % 3);
  EXPECT_EQ(testalloc::stop(), 0);
  // Warm-up drags count too: (4 + 50) gestures of 5 moves.
  EXPECT_EQ(drags, 54 * 5);
  PointerInput::resetForTests();
}

}  // namespace
