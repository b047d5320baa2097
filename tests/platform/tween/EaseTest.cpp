/*
 * Checks the easing curves and their names. One test walks the enum by integer value and tests
 * both ends of each curve and its name; the other compares chosen curves with worked values in
 * between, at a looser tolerance.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace {

using plat::Ease;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndRoundTripsItsName) {
  // Relies on the enumerators running consecutively from 0 with InOutElastic last; a curve placed
  // after it would go unchecked until this bound moves.
  for (int i = 0; i <= static_cast<int>(Ease::InOutElastic); ++i) {
    const auto e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(plat::easeName(e)));
    EXPECT_NEAR(plat::evaluate(e, 0), 0, 1e-5);
    EXPECT_NEAR(plat::evaluate(e, 1), 1, 1e-5);
    Ease back{};
    ASSERT_TRUE(plat::easeFromName(plat::easeName(e), back));
    EXPECT_EQ(back, e);
  }
  Ease unused{};
  EXPECT_FALSE(plat::easeFromName("wobbly", unused));
}

TEST(Ease, KnownValuesInBetween) {
  struct Case {
    Ease ease;
    // For example, InOutQuad is 2 * 0.25 * 0.25 = 0.125 at 0.25 and mirrors to 1 - 0.125 = 0.875
    // at 0.75.
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f},      {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InSine, 0.5f, 0.2928932f},   {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.5f, 0.5f},     {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},   {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(plat::easeName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(plat::evaluate(c.ease, c.t), c.expected, 1e-4);
  }
  // Back and elastic overshoot the end on the way out.
  EXPECT_GT(plat::evaluate(Ease::OutElastic, 0.2f), 1.0f);
  EXPECT_EQ(plat::kDefaultEase, Ease::OutQuad);
}

}  // namespace
