// The lobby scene as shipped: both screens, the start-up gate, the bus loop,
// starting a game and coming back, the offline popup and the back key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/GameManager.h"
#include "app/flow/GameSceneController.h"
#include "app/flow/Loading.h"
#include "app/timers/Timer.h"
#include "app/input/UserInput.h"
#include "app/effects/ExitGameButton.h"
#include "modules/popup/gate/ParentGate.h"
#include "modules/popup/keyed/Popup.h"
#include "modules/popup/stack/PopupBase.h"
#include "modules/popup/corner/SettingPanel.h"
#include "tests/app/games/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

bool enabled(const plat::Ref<Core::CustomUIButton>& b) { return b && b->enabled(); }

TEST_F(LobbyTest, FirstVisitShowsTheMainScreenWithTheTitleAndStaysInertUntilTheStartUpPopupsAreDone) {
  openLobby();
  Bramblecove_Lobby* l = lobby();
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(l->mainLobby->activeSelf());
  EXPECT_FALSE(l->gameLobby->activeSelf());
  EXPECT_EQ(voiced("title"), 1);
  EXPECT_LT(l->appTitle->localScale().x, 0.9f) << "the title pops in";

  // The slow server holds its answer: the gate keeps every control off, and
  // a small sign says the lobby is not ready yet.
  h.stepSeconds(1.5f);
  // At 1.5 s the music has begun and the title has grown to full size while the controls are still
  // off, so only the controls wait for the gate.
  EXPECT_EQ(played("lobby_bgm"), 1);
  EXPECT_GT(l->appTitle->localScale().x, 0.95f);
  EXPECT_FALSE(enabled(l->playBtn));
  EXPECT_FALSE(enabled(l->settingBtn));
  EXPECT_TRUE(l->IsWaitingSignShown());
  tapOn(l->playBtn->object());
  h.stepSeconds(0.5f);
  EXPECT_FALSE(l->IsGameLobbyShown()) << "an inert play button does nothing";

  // The server is still silent: the lobby does not wait on it for long.
  ASSERT_TRUE(settle([&] { return enabled(l->playBtn); }));
  EXPECT_FALSE(client().initResponse) << "released before the answer";
  EXPECT_FALSE(l->IsWaitingSignShown());
  EXPECT_TRUE(h.log().contains("the start-up answer is late"));
  // The list holds pointers to the lobby's references, so each button's present state is read
  // without copying the references.
  for (auto* b : {&l->playBtn, &l->xBtn, &l->settingBtn, &l->moreAppV2Button, &l->youtubeButton})
    EXPECT_TRUE(enabled(*b));
  for (auto& in : l->contentInputs) EXPECT_TRUE(in->enabled());

  waitOutButtonRefusal();
  tapOn(l->playBtn->object());
  settleFades();
  EXPECT_TRUE(l->IsGameLobbyShown());
  EXPECT_FALSE(l->mainLobby->activeSelf());

  waitOutButtonRefusal();
  tapOn(l->xBtn->object());
  settleFades();
  EXPECT_FALSE(l->IsGameLobbyShown());
  EXPECT_TRUE(l->mainLobby->activeSelf());
}

TEST_F(LobbyTest, EveryVisitSendsOneHomeReportAndLaterVisitsOpenTheUsableGameScreen) {
  openLobby();
  // The first visit's report must have arrived before the lobby is loaded again, so that the two
  // reports counted later belong to one visit each.
  ASSERT_TRUE(settle([&] { return server.countTo(serverpopuptest::StandinProcess::kShowPath) >= 1; }));
  openLobby();  // a later visit of the same run
  Bramblecove_Lobby* l = lobby();
  EXPECT_EQ(voiced("title"), 1) << "the title plays on the first visit only";
  EXPECT_TRUE(musicPlaying("lobby_bgm"));
  settleFades();
  EXPECT_TRUE(l->IsGameLobbyShown());
  EXPECT_TRUE(l->contentInputs[0]->enabled()) << "no gate on a later visit";
  EXPECT_TRUE(enabled(l->xBtn));

  ASSERT_TRUE(settle([&] { return server.countTo(serverpopuptest::StandinProcess::kShowPath) >= 2; }));
  // A few more frames give a surplus report the chance to show up before the count is required to
  // be exactly two.
  h.stepFrames(5);
  auto reports = server.requestsTo(serverpopuptest::StandinProcess::kShowPath);
  ASSERT_EQ(reports.size(), 2u);
  for (auto& r : reports) {
    EXPECT_EQ(r.field("home"), "1");
    EXPECT_EQ(r.field("list"), "0");
    EXPECT_EQ(r.field("banner"), "0");
    EXPECT_EQ(r.field("popup"), "0");
    EXPECT_EQ(r.field("popup_package"), "");
  }
}

TEST_F(LobbyTest, TheBusGoesBackToItsStartWithItsSoundAfterATenthOfASecondThenEverySevenSeconds) {
  openLobby();
  plat::SceneObject* bus = lobby()->bus.get();
  const plat::Vec3 start = bus->position();
  EXPECT_EQ(played("whoosh"), 0);
  // The steps add up to 0.12, 6.92, 7.22 and 14.22 s, and the sound is due at 0.1, 7.1 and 14.1 s.
  // Each check thus falls just before or just after a return of the bus.
  h.stepSeconds(0.12f);
  EXPECT_EQ(played("whoosh"), 1);
  h.stepSeconds(6.8f);
  EXPECT_EQ(played("whoosh"), 1);
  EXPECT_GT(bus->position().x, start.x + 10) << "the authored motion carries it along";
  h.stepSeconds(0.3f);
  EXPECT_EQ(played("whoosh"), 2);
  EXPECT_LT(bus->position().x, start.x + 1) << "put back at its start";
  h.stepSeconds(7);
  EXPECT_EQ(played("whoosh"), 3);
}

TEST_F(LobbyTest, TwoQuickGamePressesStartOnlyTheFirstGameBehindItsTitleCard) {
  // This flag is shared by all lobbies of the process. Clearing it makes the visit a later one,
  // which opens on the game screen with no title line and no gate.
  Bramblecove_Lobby::isFirstSinceAppStart = false;
  openLobby();
  settleFades();
  Bramblecove_Lobby* l = lobby();
  // Two fingers press different games with no frame stepped in between, so the first press itself
  // has to shut out the second, not something that runs a frame later.
  tapWorldObject(l->contentInputs[0]->object(), 0);
  tapWorldObject(l->contentInputs[1]->object(), 1);
  EXPECT_EQ(Core::Loading::loading_ids(), std::vector<std::string>{Bramblecove_Lobby::LOADING_ID});
  EXPECT_FALSE(l->contentInputs[1]->enabled());
  EXPECT_FALSE(enabled(l->xBtn));

  ASSERT_TRUE(settle([&] { return l->contentHUDs[0]->activeSelf(); }));
  EXPECT_TRUE(Core::Loading::loading_ids().empty());
  EXPECT_FALSE(l->contentHUDs[1]->activeSelf());
  EXPECT_EQ(voiced("guess_who_title"), 1);
  EXPECT_EQ(voiced("lesser_panda_title"), 0);

  // Title card 2.8 s, fade out 1 s, black 1 s, then the game.
  h.stepSeconds(2.7f);
  EXPECT_EQ(activeScene(), "Bramblecove_Lobby");
  // The card still stands at 2.7 s. What is left of it and the two seconds of fading and black fit
  // into the 120 frames, about four seconds, allowed here.
  ASSERT_TRUE(reach("GuessWho_1", 120));
  EXPECT_EQ(loadsOf("LesserPanda_1"), 0);
  EXPECT_EQ(loadsOf("GuessWho_1"), 1);
}

TEST_F(LobbyTest, ComingBackFromAGameOpensTheGameScreenWithoutTheTitle) {
  Bramblecove_Lobby::isFirstSinceAppStart = false;
  openLobby();
  settleFades();
  lobby()->OnClickedContent(4);
  ASSERT_TRUE(reach("VuravuHouse_1"));
  settleFades();
  Core::GameSceneController::GotoLobby();  // what the catalogue does after a game's last scene
  ASSERT_TRUE(reach("Bramblecove_Lobby"));
  settleFades();
  Bramblecove_Lobby* l = lobby();
  EXPECT_TRUE(l->IsGameLobbyShown());
  EXPECT_FALSE(l->mainLobby->activeSelf());
  EXPECT_TRUE(l->contentInputs[0]->enabled());
  EXPECT_TRUE(musicPlaying("lobby_bgm"));
  EXPECT_EQ(voiced("title"), 0);
  // The visit opened at the start and the return make two; a third would mean the lobby was loaded
  // twice on the way back.
  EXPECT_EQ(loadsOf("Bramblecove_Lobby"), 2);
}

TEST_F(LobbyTest, GameValuesOutsideTheFiveStartNothing) {
  openLobby();
  Bramblecove_Lobby* l = lobby();
  // Opens the gate first, so that it is the value that stops the game and not a lobby that is
  // still waiting.
  client().AllOrderedResponseDone.raise();
  for (int v : {10, 16, -1}) l->PlayContent(static_cast<Core::EGameType>(v));
  EXPECT_FALSE(l->IsContentStarted());
  EXPECT_TRUE(Core::Loading::loading_ids().empty());
  EXPECT_TRUE(enabled(l->playBtn));
}

TEST_F(LobbyTest, TheBackKeyOpensTheQuitConfirmation) {
  openLobby();
  h.stepFrames(2);
  // The start-up answer is still held and the controls are off at this point, so the back key must
  // work without waiting for the gate.
  plat::PointerInput::instance().pressBack();
  h.stepFrames(2);
  auto* popup = world().findComponent<Popup::Popup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(quits, 0);
  popup->ClickButton(0);
  EXPECT_EQ(quits, 1);
}

class OfflineLobbyTest : public LobbyTest {
 protected:
  // Nothing is expected to listen on this port, so the probe fails and the lobby takes itself to
  // be offline. It is set before a test opens the scene, because the visit itself runs the probe.
  OfflineLobbyTest() { Core::BuildSettings::Get().probeUrl = "http://127.0.0.1:1/probe"; }
};

TEST_F(OfflineLobbyTest, NoConnectionOpensTheOfflinePopupWhoseButtonClosesItAndPlayGoesOn) {
  openLobby();
  ASSERT_TRUE(settle([&] { return world().findComponent<Popup::Popup>() != nullptr; }));
  EXPECT_TRUE(h.log().contains("There is no internet reachability"));
  EXPECT_TRUE(h.log().contains("internet connected : False"));
  Popup::Popup* offline = world().findComponent<Popup::Popup>();
  h.stepFrames(15);  // scaled in and laid out
  waitOutButtonRefusal();
  tap(offline->buttons.at(0)->object());
  h.stepFrames(2);
  EXPECT_EQ(quits, 0) << "the games need no network";
  EXPECT_TRUE(settle([&] { return world().findComponent<Popup::Popup>() == nullptr; })) << "the popup closes";
  Bramblecove_Lobby* l = lobby();
  // The gate must open without a connection too, or closing the popup would leave an inert lobby.
  ASSERT_TRUE(settle([&] { return enabled(l->playBtn); }));
  waitOutButtonRefusal();
  tapOn(l->playBtn->object());
  settleFades();
  EXPECT_TRUE(l->IsGameLobbyShown());
}

TEST_F(OfflineLobbyTest, AnOfflineVisitSendsNoHomeReportAndTheNextVisitOnlineDoes) {
  openLobby();
  ASSERT_TRUE(settle([&] { return h.log().contains("internet connected : False"); }));
  // Only the held start-up request is still out.
  ASSERT_TRUE(settle([&] { return http().inFlight() <= 1; }));
  h.stepFrames(2);
  EXPECT_EQ(server.countTo(serverpopuptest::StandinProcess::kShowPath), 0u);

  // Only the probe address changes and the process runs on, so this also shows that an offline
  // visit does not stop a later one from reporting.
  Core::BuildSettings::Get().probeUrl = server.baseUrl() + "/probe";  // the network is back
  openLobby();
  ASSERT_TRUE(settle([&] { return server.countTo(serverpopuptest::StandinProcess::kShowPath) >= 1; }));
  EXPECT_EQ(server.requestsTo(serverpopuptest::StandinProcess::kShowPath).at(0).field("home"), "1");
}

TEST_F(OfflineLobbyTest, ABuildThatMustNotRunOfflineQuitsFromThePopup) {
  // The same popup and the same button as in the first offline test; this setting alone turns
  // closing the popup into quitting.
  Core::BuildSettings::Get().offlineQuits = true;
  openLobby();
  ASSERT_TRUE(settle([&] { return world().findComponent<Popup::Popup>() != nullptr; }));
  h.stepFrames(15);
  waitOutButtonRefusal();
  tap(world().findComponent<Popup::Popup>()->buttons.at(0)->object());
  h.stepFrames(2);
  EXPECT_EQ(quits, 1);
}

// The service buttons of the main screen: the settings panel opens at once;
// the more-apps page and the video channel only past the parent gate.
class ServicesLobbyTest : public LobbyTest {
 protected:
  ServicesLobbyTest() : LobbyTest("no_popups") {}
};

TEST_F(ServicesLobbyTest, SettingsOpenAtOnceAndTheOutsideLinksWaitForTheParentGate) {
  openLobby();
  Bramblecove_Lobby* l = lobby();
  ASSERT_TRUE(settle([&] { return enabled(l->playBtn); }));
  settleRequests();

  waitOutButtonRefusal();
  tapOn(l->settingBtn->object());
  h.stepFrames(2);
  auto* panel = world().findComponent<Saporina::SettingPanel>();
  ASSERT_NE(panel, nullptr);
  // The settings open without a parent gate in between, unlike the two links below.
  EXPECT_EQ(gate(), nullptr);
  panel->Close();
  h.stepFrames(2);

  const auto clicks = [&] { return server.requestsTo(serverpopuptest::StandinProcess::kClickPath).size(); };
  // Earlier steps may already have sent click reports, so the wait below looks for one more than
  // this number and not for a fixed total.
  const std::size_t before = clicks();
  waitOutButtonRefusal();
  tapOn(l->moreAppV2Button->object());
  h.stepFrames(2);
  ASSERT_NE(gate(), nullptr) << "more apps";
  passGate();
  ASSERT_TRUE(settle([&] { return clicks() == before + 1; }));

  waitOutButtonRefusal();
  tapOn(l->youtubeButton->object());
  h.stepFrames(2);
  ASSERT_NE(gate(), nullptr) << "video channel";
  // Still empty although the more-apps gate has been passed: that button shows up as a click
  // report on the server, not as an opened page. The single entry below therefore belongs to the
  // video channel.
  EXPECT_TRUE(opened.empty()) << "nothing opens before the gate";
  passGate();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("/pages/channel"), std::string::npos) << opened[0];
}

// The back key undoes the last step a child or parent took: it closes the
// topmost panel or gate, leaves the game screen for the first screen, and only
// there asks whether to quit.
TEST_F(ServicesLobbyTest, TheBackKeyClosesTheTopmostPanelThenGoesBackAScreenThenAsksToQuit) {
  openLobby();
  Bramblecove_Lobby* l = lobby();
  ASSERT_TRUE(settle([&] { return enabled(l->playBtn); }));
  settleFades();
  auto back = [&] {
    plat::PointerInput::instance().pressBack();
    h.stepFrames(3);
  };
  auto quitAsked = [&] { return world().findComponent<Popup::Popup>() != nullptr; };

  waitOutButtonRefusal();
  tapOn(l->settingBtn->object());
  h.stepFrames(2);
  auto* panel = world().findComponent<Saporina::SettingPanel>();
  ASSERT_NE(panel, nullptr);
  waitOutButtonRefusal();
  tapOn(panel->languageBtn->object());
  h.stepFrames(2);
  ASSERT_TRUE(panel->languageObj->activeInHierarchy());
  // One press may undo only one layer. The list lies on top of the panel, so the panel must
  // outlive this press and go with the next.
  back();
  ASSERT_NE(world().findComponent<Saporina::SettingPanel>(), nullptr) << "the language list closes first";
  EXPECT_FALSE(panel->languageObj->activeInHierarchy());
  back();
  EXPECT_EQ(world().findComponent<Saporina::SettingPanel>(), nullptr);
  EXPECT_FALSE(quitAsked());
  // Closing the panel with the back key must also leave the game unpaused, or the lobby would stay
  // halted behind it.
  EXPECT_FALSE(Core::GameManager::IsPause());

  waitOutButtonRefusal();
  tapOn(l->moreAppV2Button->object());
  h.stepFrames(2);
  ASSERT_NE(gate(), nullptr);
  back();
  EXPECT_EQ(gate(), nullptr);
  EXPECT_FALSE(quitAsked());

  waitOutButtonRefusal();
  tapOn(l->playBtn->object());
  settleFades();
  ASSERT_TRUE(l->IsGameLobbyShown());
  back();
  // Leaving the game screen runs through a fade, so its end is awaited before the screens are
  // compared.
  settleFades();
  EXPECT_FALSE(l->IsGameLobbyShown());
  EXPECT_TRUE(l->mainLobby->activeSelf());
  EXPECT_FALSE(quitAsked());

  // The panel, the gate and the game screen are all behind us, so this press is the first with
  // nothing left to close.
  back();
  ASSERT_TRUE(quitAsked());
  EXPECT_EQ(quits, 0);
}

// A game is left from its first stage by the house button or the back key, and
// only the quit popup's first button leaves; the back key there resumes. (Every
// game scene carries the button: the screen-shapes content check.)
TEST_F(LobbyTest, TheExitButtonAndTheBackKeyAskFirstAndGoBackToTheLobby) {
  Bramblecove_Lobby::isFirstSinceAppStart = false;
  openLobby();
  settleFades();
  lobby()->OnClickedContent(4);
  ASSERT_TRUE(settle([&] { return activeScene() != "Bramblecove_Lobby"; }, 900));
  settleFades();
  const std::string game = activeScene();
  auto* exit = world().findComponent<Saporina::ExitGameButton>();
  ASSERT_NE(exit, nullptr) << game;

  tapOn(exit->object());
  h.stepFrames(3);
  auto* popup = world().findComponent<Popup::Popup>();
  ASSERT_NE(popup, nullptr) << game;
  EXPECT_TRUE(Core::GameManager::IsPause());
  plat::PointerInput::instance().pressBack();  // closes the question, not the game
  // The popup pointer dangles from here on, which is why it is looked up afresh after the next
  // press.
  ASSERT_TRUE(settle([&] { return world().findComponent<Popup::Popup>() == nullptr; }));
  EXPECT_FALSE(Core::GameManager::IsPause());
  EXPECT_EQ(activeScene(), game);

  plat::PointerInput::instance().pressBack();
  h.stepFrames(3);
  popup = world().findComponent<Popup::Popup>();
  ASSERT_NE(popup, nullptr) << "the back key in a game asks too";
  EXPECT_TRUE(Core::GameManager::IsPause());
  ASSERT_FALSE(popup->buttons.empty());
  tapOn(popup->buttons.front()->object());
  ASSERT_TRUE(reach("Bramblecove_Lobby"));
  // The question paused the game, and that pause must not be carried over into the lobby.
  EXPECT_FALSE(Core::GameManager::IsPause());
  settleFades();
  EXPECT_TRUE(lobby()->IsGameLobbyShown());
}

// The start-up answer comes after the gate gave up waiting, while a game is
// played: it is shown at the next lobby visit that is online, never over the game.
class LateAnswerLobbyTest : public LobbyTest {
 protected:
  LateAnswerLobbyTest() : LobbyTest("late") {}
};

TEST_F(LateAnswerLobbyTest, AnAnswerAfterTheGateIsShownAtTheNextOnlineVisitNotOverTheGame) {
  openLobby();
  Bramblecove_Lobby* l = lobby();
  ASSERT_TRUE(settle([&] { return enabled(l->playBtn); }));
  // The controls work while there is still no answer, so the gate opened by giving up; the answer
  // that follows is a late one.
  EXPECT_FALSE(client().initResponse);
  EXPECT_EQ(world().findComponent<Popup::PopupBase>(), nullptr);

  waitOutButtonRefusal();
  tapOn(l->playBtn->object());
  settleFades();
  ASSERT_TRUE(l->IsGameLobbyShown());
  tapWorldObject(l->contentInputs[4]->object());
  ASSERT_TRUE(reach("VuravuHouse_1"));

  // The held answer is let go only once the game scene is active, so it surely arrives during
  // play.
  server.releaseHeld();
  ASSERT_TRUE(settle([&] { return client().initResponse != nullptr; }));
  settleRequests();  // the lobby icons it names are fetched
  EXPECT_EQ(activeScene(), "VuravuHouse_1");
  EXPECT_EQ(world().findComponent<Popup::PopupBase>(), nullptr) << "nothing of the server over the game";
  EXPECT_TRUE(events("show").empty());

  // The next visit finds no network: the answer waits for one that does.
  Core::BuildSettings::Get().probeUrl = "http://127.0.0.1:1/probe";
  Core::GameSceneController::GotoLobby();  // what the catalogue does after a game's last scene
  ASSERT_TRUE(reach("Bramblecove_Lobby"));
  ASSERT_TRUE(settle([&] { return h.log().contains("server: offline; the popups wait for the next lobby visit"); }));
  settleRequests();
  EXPECT_EQ(world().findComponent<Popup::PopupBase>(), nullptr);
  EXPECT_TRUE(events("show").empty());

  Core::BuildSettings::Get().probeUrl = server.baseUrl() + "/probe";
  Core::GameSceneController::GotoLobby();
  // Waits for the count of loads because the lobby is already the active scene and its name would
  // match at once. The three are the first visit, the offline return and this one.
  ASSERT_TRUE(settle([&] { return loadsOf("Bramblecove_Lobby") == 3; }));
  ASSERT_TRUE(settle([&] { return world().findComponent<Popup::PopupBase>() != nullptr; }));
  ASSERT_TRUE(settle([&] { return !events("show").empty(); }));
  EXPECT_EQ(events("show").front().field("event_name"), "spring_event");
}

// A start-up request that fails or answers nonsense has nothing to show: the
// gate opens by itself instead of leaving the lobby inert.
class BrokenServerLobbyTest : public LobbyTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The parameter is the server's scenario. The test framework sets it before the fixture is
  // built, so it can be passed on to the base here.
  BrokenServerLobbyTest() : LobbyTest(GetParam()) {}
};

TEST_P(BrokenServerLobbyTest, TheFirstVisitBecomesUsableWithoutTheStartUpPopups) {
  openLobby();
  Bramblecove_Lobby* l = lobby();
  ASSERT_TRUE(settle([&] { return enabled(l->playBtn); }));
  EXPECT_TRUE(enabled(l->settingBtn));
  EXPECT_TRUE(l->contentInputs[4]->enabled());
  EXPECT_EQ(world().findComponent<Popup::PopupBase>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, BrokenServerLobbyTest, ::testing::Values("server_error", "malformed_json"));

}  // namespace
}  // namespace lobbytest

namespace lobbytest {
namespace {

// A game whose first scene cannot be opened: the child lands back in the
// lobby's game screen, ready for another game, with one error line.
struct BrokenScene {
  // Also becomes the suffix of the test's name, so it has to be unique and keep to letters, digits
  // and underscores.
  const char* name;
  // Writes the broken content under root.
  void (*write)(const std::filesystem::path& root);
  const char* why;  // part of the error line
};

// A file that cannot be opened gives an empty string, which then fails the search in Replace and
// is reported there.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces the first match only. A missing text fails the test, so a case cannot quietly turn into
// one with unbroken content when the shipped file changes. The function returns nothing because
// the ASSERT macros need that.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

const std::filesystem::path kShipped = std::filesystem::path(BRAMBLE_CONTENT_DIR);

const BrokenScene kBrokenScenes[] = {
    {"Truncated",
     [](const std::filesystem::path& root) {
       // The text stops inside a string, so the parser itself must reject it. The temporary stream
       // is closed at the end of the statement, so the file is complete on disk before the lobby
       // reads it.
       std::ofstream(root / "scenes/VuravuHouse_1.scene.json") << "{\"objects\": [{\"name\": \"House";
     },
     "not valid JSON"},
    {"BadField",
     [](const std::filesystem::path& root) {
       std::string scene = ReadText(kShipped / "scenes/VuravuHouse_1.scene.json");
       // The scene remains valid JSON and only the type of one field is wrong, so this fails later
       // than the truncated file, when the field is read.
       Replace(scene, "\"sortingOrder\": -100", "\"sortingOrder\": \"high\"");
       std::ofstream(root / "scenes/VuravuHouse_1.scene.json") << scene;
     },
     "sortingOrder"},
    {"MissingFile",
     [](const std::filesystem::path& root) {
       std::string table = ReadText(kShipped / "Xml/sceneConfigurations.xml");
       // The scene file is left alone here; the catalogue names a scene that does not exist, so
       // the failure is in finding the scene and not in reading it.
       Replace(table, "sceneName=\"VuravuHouse_1\"", "sceneName=\"VuravuHouse_Gone\"");
       std::ofstream(root / "Xml/sceneConfigurations.xml") << table;
     },
     "no scene named \"VuravuHouse_Gone\""},
};

class BrokenGameLobbyTest : public LobbyTest, public ::testing::WithParamInterface<BrokenScene> {
 protected:
  BrokenGameLobbyTest() {
    // The order matters: a file stream does not create directories, and the broken file must exist
    // before the root is switched and the catalogue is read again. The new root holds just that
    // one file, so the test relies on the remaining content still being found where it was
    // shipped.
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "Xml");
    GetParam().write(root);
    plat::Resources::setContentRoot(root);
    Core::GameSceneController::ResetForTests();  // the catalogue is read again, from the new root
  }
  ~BrokenGameLobbyTest() override {
    // The roots are shared by the whole process, so they are put back before the directory goes
    // and before another test loads content.
    plat::Resources::setRoots(plat::Resources::defaultRoots());
    std::filesystem::remove_all(root);
  }
  // The process id keeps test processes that run at the same time out of each other's directory.
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("lobby-broken-" + std::to_string(::getpid()));
};

TEST_P(BrokenGameLobbyTest, TheChildIsBackInTheLobbyWithOneErrorLine) {
  Bramblecove_Lobby::isFirstSinceAppStart = false;
  openLobby();
  settleFades();
  tapWorldObject(lobby()->contentInputs[4]->object());
  ASSERT_TRUE(lobby()->IsContentStarted());
  // The count is tested first, so lobby() is only followed once the second lobby has been loaded.
  // The old lobby is gone by then, and the new one must not think a game is starting.
  ASSERT_TRUE(settle([&] { return loadsOf("Bramblecove_Lobby") == 2 && !lobby()->IsContentStarted(); }));
  settleFades();
  Bramblecove_Lobby* l = lobby();
  EXPECT_EQ(activeScene(), "Bramblecove_Lobby");
  EXPECT_TRUE(l->IsGameLobbyShown());
  for (auto& in : l->contentInputs) EXPECT_TRUE(in->enabled());
  EXPECT_TRUE(Core::Loading::loading_ids().empty()) << "no loading sign is left behind";
  // Exactly one line for the return and none from a general load failure: the same error must not
  // be reported twice.
  EXPECT_EQ(h.log().count("back to the lobby"), 1u);
  EXPECT_EQ(h.log().count("failed to load"), 0u);
  EXPECT_TRUE(h.log().contains(GetParam().why));
}

INSTANTIATE_TEST_SUITE_P(Content, BrokenGameLobbyTest, ::testing::ValuesIn(kBrokenScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lobbytest
