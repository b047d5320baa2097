// The shipped app plays the monkey game by itself, headless, in each language.
#include <gtest/gtest.h>

#include "tests/testkit/app/AppBinary.h"

namespace {

class DodiDozodoAutoplayTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DodiDozodoAutoplayTest, TheGameIsPlayedToTheEndAndBackToTheLobbyWithTheDanceScoreLogged) {
  if (!testkit::AppBinaryBuilt()) GTEST_SKIP() << "the app binary is not built";
  const testkit::AppRun run = testkit::RunApp(std::string("--headless --autoplay --fresh --game Bramblecove_DodiDozodo --lang ") + GetParam());
  EXPECT_EQ(run.code, 0) << testkit::Tail(run.out);
  EXPECT_NE(run.out.find("autoplay: Bramblecove_DodiDozodo finished in"), std::string::npos) << testkit::Tail(run.out);
  EXPECT_EQ(run.out.find("no player for stage"), std::string::npos);
  EXPECT_NE(run.out.find("DodiDozodo_RhythmGame: score "), std::string::npos) << "the dance's score is logged";
}

INSTANTIATE_TEST_SUITE_P(Languages, DodiDozodoAutoplayTest, ::testing::Values("ko", "en"));

}  // namespace
