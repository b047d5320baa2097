// The shipped app plays the whole game by itself, headless, in each language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testkit/app/AppBinary.h"

namespace {

class VuravuHouseAutoplayTest : public ::testing::TestWithParam<const char*> {};

TEST_P(VuravuHouseAutoplayTest, TheGameIsPlayedToTheEndAndBackToTheLobby) {
  if (!testkit::AppBinaryBuilt()) GTEST_SKIP() << "the app binary is not built";
  const testkit::AppRun run = testkit::Autoplay("Bramblecove_VuravuHouse", GetParam());
  EXPECT_TRUE(testkit::PlayedThrough(run, "Bramblecove_VuravuHouse"));
  // Heard as a parent would: nothing clipped, the friends talking in turn.
  EXPECT_TRUE(testkit::MixIsClean(run));
  EXPECT_EQ(testkit::ErrorLines(run.out, "VuravuHouse"), std::vector<std::string>{}) << "none of the game's pictures, clips or sounds is missing";
}

INSTANTIATE_TEST_SUITE_P(Languages, VuravuHouseAutoplayTest, ::testing::Values("ko", "en"));

}  // namespace
