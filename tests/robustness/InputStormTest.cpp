// A short input storm through every shipped scene, then the autoplay takes
// the lobby into a game in the same process: the app survives the storm and
// is still usable. (tools/robustness/storm.sh runs the long storms and plays
// every game through afterwards.)
#include <gtest/gtest.h>

#include "tests/robustness/AppProcess.h"

namespace robustness {
namespace {

TEST(InputStorm, EveryScenePlaysThroughAStormAndTheLobbyStillOpensAGame) {
  AppRun run = runApp("--headless --fresh --seed 5 --monkey 6000 --autoplay --game GuessWho --quit-in-scene GuessWho_1");
  EXPECT_EQ(run.code, 0) << run.out.substr(run.out.size() > 4000 ? run.out.size() - 4000 : 0);
  EXPECT_FALSE(run.contains("runtime error:") || run.contains("Sanitizer")) << "sanitizer report";
  EXPECT_TRUE(run.contains("monkey: 6000 events sent")) << run.out.substr(0, 4000);
  EXPECT_TRUE(run.contains("now Bramblecove_Lobby")) << "the storm did not reach the lobby";
  EXPECT_TRUE(run.contains("now VuravuHouse_1")) << "the storm did not reach the last scene";
  const std::size_t end = run.out.find("monkey: 6000 events sent (");
  const std::string after = end == std::string::npos ? std::string() : run.out.substr(end);
  // The lobby still opens a game after the storm.
  EXPECT_NE(after.find("startup: GuessWho_1 frame drawn"), std::string::npos) << after.substr(0, 4000);
}

}  // namespace
}  // namespace robustness
