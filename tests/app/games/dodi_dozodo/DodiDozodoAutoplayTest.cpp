// The shipped app plays the monkey game by itself, headless, in each language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testkit/app/AppBinary.h"

namespace {

class DodiDozodoAutoplayTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DodiDozodoAutoplayTest, TheGameIsPlayedToTheEndAndBackToTheLobbyWithTheDanceScoreLogged) {
  if (!testkit::AppBinaryBuilt()) GTEST_SKIP() << "the app binary is not built";
  const testkit::AppRun run = testkit::Autoplay("Bramblecove_DodiDozodo", GetParam());
  EXPECT_TRUE(testkit::PlayedThrough(run, "Bramblecove_DodiDozodo"));
  // Heard as a parent would: nothing clipped, the friends talking in turn.
  EXPECT_TRUE(testkit::MixIsClean(run));
  EXPECT_NE(run.out.find("DodiDozodo_RhythmGame: score "), std::string::npos) << "the dance's score is logged";
  EXPECT_EQ(testkit::ErrorLines(run.out, "DodiDozodo"), std::vector<std::string>{}) << "none of the game's pictures, clips or sounds is missing";
}

INSTANTIATE_TEST_SUITE_P(Languages, DodiDozodoAutoplayTest, ::testing::Values("ko", "en"));

}  // namespace
