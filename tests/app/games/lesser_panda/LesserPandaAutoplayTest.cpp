// The shipped app plays the panda game by itself, headless, in each language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testkit/app/AppBinary.h"

namespace {

class LesserPandaAutoplayTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LesserPandaAutoplayTest, TheGameIsPlayedToTheEndAndBackToTheLobby) {
  if (!testkit::AppBinaryBuilt()) GTEST_SKIP() << "the app binary is not built";
  const testkit::AppRun run = testkit::Autoplay("Bramblecove_LesserPanda", GetParam());
  EXPECT_TRUE(testkit::PlayedThrough(run, "Bramblecove_LesserPanda"));
  // Heard as a parent would: nothing clipped, the friends talking in turn.
  EXPECT_TRUE(testkit::MixIsClean(run));
  // No error line about the game's own content (a missing picture, clip or sound).
  EXPECT_EQ(testkit::ErrorLines(run.out, "LesserPanda"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Languages, LesserPandaAutoplayTest, ::testing::Values("ko", "en"));

}  // namespace
