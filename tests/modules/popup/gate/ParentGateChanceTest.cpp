// The parent gate against a child playing at random, over many touches: long,
// so it runs in the release build only (labelled slow).
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/input/PointerInput.h"
#include "tests/modules/popup/gate/ParentGateFixture.h"

namespace {

using popuptest::ParentGateTest;

// A child playing at random: taps, holds of 0.2 to 3 s and palms of several
// fingers, mostly on the bright buttons, with short pauses. Each pass opens a
// new gate. Fewer than one pass in a thousand touches is the goal.
TEST_F(ParentGateTest, RandomPlayOfAHundredThousandTouchesAlmostNeverPasses) {
  plat::Random::seed(20261225);
  int passes = 0;
  show();
  gate()->onSuccess.add([&] { ++passes; });
  const int touches = 100000;
  auto pointOn = [&](const plat::SceneObject& b) {
    const plat::Vec2 c = centreOf(b);
    return plat::Vec2{c.x + plat::Random::range(-100.0f, 100.0f), c.y + plat::Random::range(-100.0f, 100.0f)};
  };
  // One frame for the whole wait: the bar adds exactly the frame's time, so a
  // hold fills it only if it lasted the full press time.
  auto wait = [&](float seconds) { world().step(seconds); };
  for (int n = 0; n < touches; ++n) {
    wait(plat::Random::range(0.05f, 1.5f));
    if (!gate()) {  // passed, or closed by a touch on its close control
      show();
      gate()->onSuccess.add([&] { ++passes; });
    }
    const float kind = plat::Random::value();
    const int fingers = kind < 0.8f ? 1 : plat::Random::range(2, 6);
    const float hold = kind < 0.35f ? plat::Random::range(0.03f, 0.2f) : plat::Random::range(0.2f, 3.0f);
    plat::Vec2 at;
    if (plat::Random::value() < 0.6f) at = pointOn(btn(plat::Random::range(0, 3)));
    else at = {plat::Random::range(0.0f, 1920.0f), plat::Random::range(0.0f, 1080.0f)};
    for (int f = 0; f < fingers; ++f) {
      const plat::Vec2 p = f == 0 ? at : plat::Vec2{at.x + plat::Random::range(-150.0f, 150.0f), at.y + plat::Random::range(-150.0f, 150.0f)};
      plat::PointerInput::instance().touchDown(f, p);
      if (f + 1 < fingers) wait(plat::Random::range(0.0f, 0.08f));
    }
    wait(hold);
    for (int f = 0; f < fingers; ++f) plat::PointerInput::instance().touchUp(f, at);
  }
  RecordProperty("passes", passes);
  EXPECT_LT(passes, touches / 1000) << passes << " passes in " << touches << " touches";
}

}  // namespace
