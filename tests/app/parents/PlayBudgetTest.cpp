// The daily play budget as a day of play sees it: only game time counts, the
// stage that is playing when time runs out is finished before the app goes
// back to the lobby, and the count survives a restart on the same day and
// starts again the next day. The wall clock is the fixture's fake one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "app/flow/CustomSceneManager.h"
#include "app/flow/GameBase.h"
#include "app/flow/GameController.h"
#include "app/core/GameManager.h"
#include "app/parents/ParentSettings.h"
#include "app/parents/PlayBudget.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/KeyValueStore.h"
#include "tests/testkit/app/ShellTest.h"

using namespace Nuvra::Module::Core;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kHourMs = 3600LL * 1000;
// 2026-03-10 09:00 UTC.
constexpr std::int64_t kMorning = 1'773'133'200'000;

class PlayBudgetTest : public testkit::ShellTest {
 protected:
  fs::path root = fs::temp_directory_path() / ("play-budget-" + std::to_string(::getpid()));
  plat::SceneLoader loader{world()};

  PlayBudgetTest() {
    // Days follow the local date; the test's days are UTC ones.
    setenv("TZ", "UTC", 1);
    tzset();
    fs::remove_all(root);
    fs::create_directories(root / "Xml");
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "data");
    std::ofstream(root / "Xml" / "sceneConfigurations.xml") << R"(<data>
  <s packageName="Bramblecove" gameType="Bramblecove_Lobby" sceneType="Lobby" sceneFolder="scenes/" sceneName="Bramblecove_Lobby" sceneExtension=".scene.json"/>
  <s packageName="Bramblecove" gameType="Bramblecove_CrocodileBus" sceneType="Game" sceneFolder="scenes/" sceneName="A" sceneExtension=".scene.json"/>
  <s packageName="Bramblecove" gameType="Bramblecove_CrocodileBus" sceneType="Game" sceneFolder="scenes/" sceneName="B" sceneExtension=".scene.json"/>
</data>)";
    for (const char* s : {"A", "B", "Bramblecove_Lobby"})
      std::ofstream(root / "scenes" / (std::string(s) + ".scene.json")) << R"({"objects":[{"name":")" << s << R"(Root"}]})";
    std::ofstream(root / "Loading.template.json") << R"({"objects":[{"name":"LoadingIndicator"}]})";
    plat::Resources::setRoots({root});
    GameSceneController::GetGameFirstSceneName(EGameType::Bramblecove_CrocodileBus);
    h.clock().setUnixMs(kMorning);
    restart();
  }
  ~PlayBudgetTest() override {
    plat::setKeyValueStore(nullptr);
    PlayBudget::ResetForTests();
    ParentSettings::ResetForTests();
    fs::remove_all(root);
  }

  // The app stops and starts again on the same data folder.
  void restart() {
    plat::setKeyValueStore(nullptr);  // the old store saves and lets go of its folder
    plat::setKeyValueStore(std::make_shared<plat::FileKeyValueStore>(root / "data"));
    PlayBudget::ResetForTests();
    ParentSettings::ResetForTests();
  }

  // Scene A with a controller running two stages.
  struct Game {
    GameBase* first;
    GameBase* second;
  };
  Game openGame() {
    loader.loadNow("A");
    plat::SceneObject* holder = world().createInactiveObject("Stages");
    GameBase* a = world().createObject("StageOne")->add<GameBase>();
    GameBase* b = world().createObject("StageTwo")->add<GameBase>();
    auto* c = holder->add<GameController>();
    c->games = {plat::Ref<GameBase>(a), plat::Ref<GameBase>(b)};
    holder->setActive(true);
    h.stepFrames(1);
    return {a, b};
  }
  std::string activeName() {
    const plat::SceneInfo* s = world().scene(world().activeScene());
    return s ? s->name : "";
  }
};

TEST_F(PlayBudgetTest, OnlyGameTimeCountsAndTheStageIsFinishedBeforeTheLobby) {
  plat::keyValueStore().setInt("parents_play_minutes", 1);
  h.stepSeconds(120);  // no game scene: nothing counts
  EXPECT_EQ(PlayBudget::PlayedToday(), 0.0f);

  Game g = openGame();
  ASSERT_TRUE(g.first->isActiveAndEnabled());
  h.stepSeconds(40);
  GameManager::Instance()->Pause();  // a popup over the game
  h.stepSeconds(300);
  GameManager::Instance()->Resume();
  EXPECT_NEAR(PlayBudget::PlayedToday(), 40.0f, 0.2f);
  EXPECT_FALSE(PlayBudget::IsTimeUp());

  h.stepSeconds(25);
  EXPECT_TRUE(PlayBudget::IsTimeUp());
  EXPECT_TRUE(g.first->isActiveAndEnabled()) << "time ran out mid-stage: the stage plays on";
  EXPECT_FALSE(h.log().contains("wind-down"));

  g.first->Complete();
  EXPECT_TRUE(h.log().contains("wind-down: time is up after 1 min 5 s of play today (budget 1 min); StageOne is finished"));
  EXPECT_FALSE(g.second->isActiveAndEnabled()) << "no next stage";
  ASSERT_TRUE(h.stepUntil([&] { return activeName() == "Bramblecove_Lobby"; }, 600)) << "back to the lobby, not scene B";
  EXPECT_TRUE(PlayBudget::IsTimeUp());
}

TEST_F(PlayBudgetTest, TheCountSurvivesARestartThatDayAndStartsAgainTheNextDay) {
  plat::keyValueStore().setInt("parents_play_minutes", 10);
  openGame();
  h.stepSeconds(7 * 60);
  loader.loadNow("Bramblecove_Lobby");  // the game scene ends: what was played is saved
  h.stepFrames(1);
  EXPECT_EQ(plat::keyValueStore().getString("play_day"), "2026-03-10");
  EXPECT_NEAR(plat::keyValueStore().getFloat("play_seconds"), 420.0f, 0.5f);

  h.clock().setUnixMs(kMorning + 3 * kHourMs);
  restart();
  EXPECT_NEAR(PlayBudget::PlayedToday(), 420.0f, 0.5f) << "the same day goes on from the stored count";
  openGame();
  h.stepSeconds(3 * 60 + 1);
  EXPECT_TRUE(PlayBudget::IsTimeUp());

  // A parent passes the gate on the bedtime screen: no limit for the rest of today.
  PlayBudget::LiftForToday();
  EXPECT_FALSE(PlayBudget::IsTimeUp());
  EXPECT_EQ(plat::keyValueStore().getString("bedtime_lifted_day"), "2026-03-10");

  loader.loadNow("Bramblecove_Lobby");
  h.stepFrames(1);
  h.clock().setUnixMs(kMorning + 24 * kHourMs);
  restart();
  EXPECT_EQ(PlayBudget::PlayedToday(), 0.0f) << "a new day";
  EXPECT_FALSE(PlayBudget::IsTimeUp());
  openGame();
  h.stepSeconds(10 * 60 + 1);
  EXPECT_TRUE(PlayBudget::IsTimeUp()) << "yesterday's lift is over";
}

TEST_F(PlayBudgetTest, MidnightDuringPlayStartsTheNewDayFromZero) {
  plat::keyValueStore().setInt("parents_play_minutes", 10);
  h.clock().setUnixMs(kMorning + 14 * kHourMs + 59 * 60 * 1000);  // 23:59
  openGame();
  h.stepSeconds(9 * 60);
  h.clock().setUnixMs(kMorning + 15 * kHourMs + 60 * 1000);  // 00:01 the next day
  h.stepSeconds(PlayBudget::SAVE_EVERY_SECONDS + 1);
  EXPECT_LT(PlayBudget::PlayedToday(), 60.0f);
  EXPECT_EQ(plat::keyValueStore().getString("play_day"), "2026-03-11");
}

TEST_F(PlayBudgetTest, StoredChoicesOutsideTheirRangeMeanNoLimit) {
  for (int stored : {-5, 0, 100000}) {
    plat::keyValueStore().setInt("parents_play_minutes", stored);
    EXPECT_EQ(ParentSettings::PlayMinutes(), 0) << stored;
  }
  plat::keyValueStore().setString("parents_play_minutes", "ten");
  EXPECT_EQ(ParentSettings::PlayMinutes(), 0);
  plat::keyValueStore().setInt("parents_play_minutes", 45);
  EXPECT_EQ(ParentSettings::PlayMinutes(), 45);
}

}  // namespace
