// The built-in player's command-line names and its way out of a run that
// stopped moving.
#include <gtest/gtest.h>

#include "app/autoplay/AutoplayDriver.h"
#include "app/flow/GameBase.h"
#include "tests/testkit/Headless.h"

namespace {

using Bramblecove::Autoplay::AutoplayDriver;
using Nuvra::Module::Core::EGameType;

// Matching is exact apart from the optional prefix, and "all" must give the games in this order,
// since the whole vectors are compared.
TEST(AutoplayNames, GamesAreNamedByTheirMemberNameOrItsShortFormAndAllIsTheFiveInOrder) {
  struct Case {
    const char* name;
    std::vector<EGameType> games;
  };
  const std::vector<EGameType> five = {EGameType::Bramblecove_GuessWho, EGameType::Bramblecove_LesserPanda,
                                       EGameType::Bramblecove_CrocodileBus, EGameType::Bramblecove_DodiDozodo,
                                       EGameType::Bramblecove_VuravuHouse};
  for (const Case& c : {Case{"Bramblecove_GuessWho", {EGameType::Bramblecove_GuessWho}},
                        Case{"Bramblecove_VuravuHouse", {EGameType::Bramblecove_VuravuHouse}},
                        Case{"DodiDozodo", {EGameType::Bramblecove_DodiDozodo}}, Case{"all", five}}) {
    std::vector<EGameType> out;
    EXPECT_TRUE(AutoplayDriver::ParseGames(c.name, out)) << c.name;
    EXPECT_EQ(out, c.games) << c.name;
  }
  // Refused are the lobby, a name in the wrong case, the prefix with nothing after it, empty text
  // and a number.
  for (const char* bad : {"Bramblecove_Lobby", "guesswho", "Bramblecove_", "", "11"}) {
    std::vector<EGameType> out;
    EXPECT_FALSE(AutoplayDriver::ParseGames(bad, out)) << bad;
  }
}

class AutoplayStuckTest : public testkit::HeadlessTest {};

// A bare GameBase stands in for a stage that makes no progress, so only the time limit can end the
// run.
TEST_F(AutoplayStuckTest, AStageThatNeverEndsStopsTheRunWithItsSceneAndStageNamed) {
  plat::SceneId id = world().createScene("Nowhere");
  world().setActiveScene(id);
  world().createObject("Endless")->add<Nuvra::Module::Core::GameBase>();
  world().announceLoaded(id);
  world().runPendingStarts();

  std::vector<std::string> lines;
  // Stays -1 until the driver calls quit, which tells "still running" from any exit code. The
  // callbacks capture these locals by reference, so they are declared before the driver and
  // outlive it.
  int code = -1;
  AutoplayDriver::Options o;
  o.games = {EGameType::Bramblecove_GuessWho};
  o.stuckSeconds = 5;
  o.print = [&](const std::string& l) { lines.push_back(l); };
  o.quit = [&](int c) { code = c; };
  AutoplayDriver driver(world(), o, {});

  // 4.5 s lies under the limit of 5, and the next second brings the total to 5.5, past it.
  h.stepSeconds(4.5f);
  EXPECT_EQ(code, -1);
  h.stepSeconds(1);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(lines, std::vector<std::string>{"autoplay: stuck in Nowhere/Endless"});
  h.stepSeconds(10);
  EXPECT_EQ(lines.size(), 1u) << "one line, once";
}

}  // namespace
