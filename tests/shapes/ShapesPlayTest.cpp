// The app played by itself on tablet and phone shapes: every game to its end,
// with nothing a child must see or touch resting outside the screen, and every
// game left again through the exit button and through the back key.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/testkit/app/AppBinary.h"

namespace {

// Returns the whole text of each match in order, without what surrounds it, and an empty list when
// there is none. The strings are copies, so a temporary regex may be passed in.
std::vector<std::string> Lines(const std::string& out, const std::regex& line) {
  std::vector<std::string> lines;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
    lines.push_back(it->str());
  return lines;
}

// Both tests compare against this list as a whole, so a missing, repeated or reordered game fails
// them.
const std::vector<std::string> kGames{"Bramblecove_GuessWho", "Bramblecove_LesserPanda", "Bramblecove_CrocodileBus",
                                      "Bramblecove_DodiDozodo", "Bramblecove_VuravuHouse"};

class ShapesPlayTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ShapesPlayTest, EveryGameIsPlayedToItsEndWithNothingNeededOutsideTheScreen) {
  ASSERT_TRUE(testkit::AppBinaryBuilt());
  const testkit::AppRun run =
      testkit::RunApp(std::string("--headless --autoplay --fresh --mute --check-view --game all --seed 11 --size ") + GetParam());
  // Comes before the exit code's ASSERT, so the offending lines are shown even when the run
  // failed. The dot stops at a line's end, which gives one entry per line.
  EXPECT_EQ(Lines(run.out, std::regex(R"(autoplay: outside the view: .*)")), std::vector<std::string>{});
  ASSERT_EQ(run.code, 0) << testkit::Tail(run.out);
  std::vector<std::string> games;
  // Cuts the 10 characters of "autoplay: " from the front and the 12 of " finished in" from the
  // back, 22 together, which leaves the game's name.
  for (const std::string& l : Lines(run.out, std::regex(R"(autoplay: \w+ finished in)"))) games.push_back(l.substr(10, l.size() - 22));
  EXPECT_EQ(games, kGames) << testkit::Tail(run.out);
}

// The sizes go from 4:3 (1024x768) to 20:9 (2400x1080). They hold only letters and digits, so they
// can serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(Sizes, ShapesPlayTest,
                         ::testing::Values("1024x768", "1280x800", "1280x720", "1560x720", "2400x1080"),
                         [](const auto& info) { return std::string(info.param); });

class LeaveTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LeaveTest, EveryGameIsLeftForTheLobbyFromItsFirstStage) {
  ASSERT_TRUE(testkit::AppBinaryBuilt());
  const testkit::AppRun run = testkit::RunApp(std::string("--headless --autoplay --fresh --mute --game all --seed 5 ") + GetParam());
  ASSERT_EQ(run.code, 0) << testkit::Tail(run.out);
  std::vector<std::string> left;
  // "autoplay: left " is 15 characters long, so the name starts at 15 and ends where " for the
  // lobby" begins.
  for (const std::string& l : Lines(run.out, std::regex(R"(autoplay: left \w+ for the lobby in \d+ frames)")))
    left.push_back(l.substr(15, l.find(" for the lobby") - 15));
  EXPECT_EQ(left, kGames) << testkit::Tail(run.out);
}

// The names are chosen by index because dashes and the equals sign are not allowed in a GoogleTest
// name.
INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest, ::testing::Values("--leave", "--leave=back"),
                         [](const auto& info) { return std::string(info.index == 0 ? "ExitButton" : "BackKey"); });

}  // namespace
