// The same seed, flags and content play the same run: every game, frame for
// frame, as the autoplay lines and their replay digests show.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/testkit/app/AppBinary.h"

namespace {

// The "autoplay: NAME finished in F frames (T s of game time), replay HASH" lines, in order.
std::vector<std::string> finishedLines(const std::string& out) {
  static const std::regex line(R"(autoplay: \w+ finished in \d+ frames \([0-9.]+ s of game time\), replay [0-9a-f]{16})");
  std::vector<std::string> lines;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
    lines.push_back(it->str());
  return lines;
}

std::string digestOf(const std::string& line) { return line.substr(line.rfind(' ') + 1); }

TEST(Replay, OneSeedPlaysEveryGameTheSameTwiceAndAnotherSeedPlaysOtherwise) {
  ASSERT_TRUE(testkit::AppBinaryBuilt());
  const std::string all = "--headless --autoplay --fresh --game all --seed ";
  const testkit::AppRun first = testkit::RunApp(all + "7");
  const testkit::AppRun second = testkit::RunApp(all + "7");
  ASSERT_EQ(first.code, 0) << testkit::Tail(first.out);
  ASSERT_EQ(second.code, 0) << testkit::Tail(second.out);
  const std::vector<std::string> lines = finishedLines(first.out);
  ASSERT_EQ(lines.size(), 5u) << testkit::Tail(first.out);
  EXPECT_EQ(finishedLines(second.out), lines);

  const testkit::AppRun other = testkit::RunApp("--headless --autoplay --fresh --game GuessWho --seed 8");
  ASSERT_EQ(other.code, 0) << testkit::Tail(other.out);
  const std::vector<std::string> otherLines = finishedLines(other.out);
  ASSERT_EQ(otherLines.size(), 1u) << testkit::Tail(other.out);
  EXPECT_EQ(lines[0].substr(0, lines[0].find(" finished")), otherLines[0].substr(0, otherLines[0].find(" finished")));
  EXPECT_NE(digestOf(otherLines[0]), digestOf(lines[0])) << "the seed decides what is played";
}

}  // namespace
