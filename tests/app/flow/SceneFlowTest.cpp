/*
 * Runs the way a player passes through the shell: stages within a scene, scenes within a game, and
 * the return to the lobby behind a fade to black. The fixture writes a catalogue, four tiny scenes
 * and an indicator template to a temporary folder, and replaces the sound, tween and input ports
 * with recorders so that the order of side effects can be compared. Loading happens on a worker,
 * so tests step until a scene becomes active. Fades are measured in frames, at 30 per second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/flow/CustomSceneManager.h"
#include "app/flow/GameController.h"
#include "app/flow/GameSceneController.h"
#include "app/flow/Loading.h"
#include "app/core/ShellPorts.h"
#include "app/util/Util.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "tests/testkit/app/ShellTest.h"

using namespace Nuvra::Module::Core;
namespace fs = std::filesystem;

namespace {

// A catalogue with the lobby and one game of three scenes, as files on disk
// read by the real scene loader.
class SceneFlowTest : public testkit::ShellTest {
 protected:
  fs::path root = fs::temp_directory_path() / ("shell-flow-" + std::to_string(::getpid()));
  plat::SceneLoader loader{world()};
  std::vector<std::string> calls;

  // The order of the catalogue rows gives the order of play: A, B, C. The lobby row names a scene,
  // LobbyRowName, for which no file is written; the lobby file is called after the row's gameType,
  // so a lookup by the row's sceneName could not load.
  SceneFlowTest() {
    fs::remove_all(root);
    fs::create_directories(root / "Xml");
    fs::create_directories(root / "scenes");
    std::ofstream(root / "Xml" / "sceneConfigurations.xml") << R"(<data>
  <s packageName="Bramblecove" gameType="Bramblecove_Lobby" sceneType="Lobby" sceneFolder="scenes/" sceneName="LobbyRowName" sceneExtension=".scene.json"/>
  <s packageName="Bramblecove" gameType="Bramblecove_CrocodileBus" sceneType="Game" sceneFolder="scenes/" sceneName="A" sceneExtension=".scene.json"/>
  <s packageName="Bramblecove" gameType="Bramblecove_CrocodileBus" sceneType="Game" sceneFolder="scenes/" sceneName="B" sceneExtension=".scene.json"/>
  <s packageName="Bramblecove" gameType="Bramblecove_CrocodileBus" sceneType="Game" sceneFolder="scenes/" sceneName="C" sceneExtension=".scene.json"/>
</data>)";
    for (const char* s : {"A", "B", "C", "Bramblecove_Lobby"})
      std::ofstream(root / "scenes" / (std::string(s) + ".scene.json")) << R"({"objects":[{"name":")" << s << R"(Root"}]})";
    std::ofstream(root / "Loading.template.json") << R"({"objects":[{"name":"LoadingIndicator"}]})";
    plat::Resources::setRoots({root});
    // All three ports write into the one list, so a test can compare the order across them and not
    // just whether each was called.
    auto& p = ShellPorts::get();
    p.stopAllSounds = [this] { calls.push_back("stop sounds"); };
    p.killAllTweens = [this] { calls.push_back("kill tweens"); };
    p.setTouchInputEnabled = [this](bool on) { calls.push_back(on ? "input on" : "input off"); };
  }
  ~SceneFlowTest() override { fs::remove_all(root); }

  std::string activeName() {
    const plat::SceneInfo* s = world().scene(world().activeScene());
    return s ? s->name : "";
  }
  // Asks IsExist first, because Instance would create the Util and its overlay merely to read an
  // alpha of 0.
  float fadeAlpha() { return Util::IsExist() ? Util::Instance()->fadeDarkObj->color.a : 0.0f; }
  // Steps until the named scene is active; records the fade alpha of each frame.
  std::vector<float> stepUntilActive(const std::string& name, int maxFrames = 100000) {
    std::vector<float> alphas;
    // The limit is high because frames are stepped faster than real time while the worker reads
    // the file. A caller that knows the load is finished passes a small limit instead. If the
    // scene is already active, no frame is stepped and the result is empty.
    for (int i = 0; i < maxFrames && activeName() != name; ++i) {
      h.stepFrames(1);
      alphas.push_back(fadeAlpha());
    }
    EXPECT_EQ(activeName(), name);
    return alphas;
  }
};

TEST_F(SceneFlowTest, GameScenesFollowWithoutAFadeAndTheLastReturnsToTheLobbyWithOne) {
  loader.loadNow("A");
  // Asking for the first scene also makes this game the current one, and CompleteGame needs that
  // to find the scene after A.
  EXPECT_EQ(GameSceneController::GetGameFirstSceneName(EGameType::Bramblecove_CrocodileBus), "A");

  GameSceneController::CompleteGame("A");
  for (float a : stepUntilActive("B")) EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"stop sounds", "kill tweens"}));
  EXPECT_TRUE(h.log().contains("Scene A UnLoaded"));
  EXPECT_TRUE(h.log().contains("Scene B Loaded"));

  GameSceneController::CompleteGame("B");
  stepUntilActive("C");
  // Forget the calls of the earlier changes, so that the list below belongs to the return to the
  // lobby alone.
  calls.clear();

  GameSceneController::CompleteGame("C");
  std::vector<float> out = stepUntilActive("Bramblecove_Lobby");
  ASSERT_FALSE(out.empty());
  // The fade-in starts in the frame the screen turned black; the load sees the
  // request in its next step and the lobby goes live a frame later, behind a
  // screen that is still nearly black.
  auto black = std::max_element(out.begin(), out.end());
  // Alpha is read after each frame, and the frame that reaches 1 also takes the first step back,
  // so the highest value seen is 1 - 1/30, about 0.967.
  EXPECT_NEAR(*black, 1.0f - 1.0f / 30, 1e-4f) << "full black, then the first step back";
  EXPECT_LE(out.end() - black, 4);
  // At most four frames run from the peak to the lobby, the peak included, so at most three more
  // steps are taken: 0.967 - 3/30 = 0.867.
  EXPECT_GE(out.back(), 0.85f);
  int fadeFrames = 0;
  // Counts the frames on the way up with a visible overlay: the alphas 1/30 to 29/30 make 29.
  for (auto it = out.begin(); it != black; ++it) fadeFrames += *it > 0;
  EXPECT_NEAR(fadeFrames, 29, 2) << "one second at 30 frames per second";
  // Input is blocked for the fade-out and given back before the clean-up. Here tweens are killed
  // before sounds stop, the reverse of the change without a fade.
  EXPECT_EQ(calls, (std::vector<std::string>{"input off", "input on", "kill tweens", "stop sounds"}));

  int inFrames = 0;
  // The frame limit keeps a fade that never ends from hanging the test.
  while (fadeAlpha() > 0 && inFrames < 200) {
    h.stepFrames(1);
    ++inFrames;
  }
  // The fade-in began at the peak, before the lobby was active, so the frames from there count
  // towards its 30.
  EXPECT_NEAR(inFrames + (out.end() - black), 30, 2) << "one second in";
  EXPECT_FALSE(Util::Instance()->isFading);
  EXPECT_EQ(GameSceneController::currentGame(), EGameType::Bramblecove_CrocodileBus) << "kept after the return";
}

TEST_F(SceneFlowTest, AnUnknownSceneNameGoesToTheLobby) {
  loader.loadNow("B");
  // B is in the catalogue, but without a current game there is no list in which to look for its
  // successor. The empty name is what sends CompleteGame to the lobby.
  EXPECT_EQ(GameSceneController::GetNextGameSceneNameOrEmpty("B"), "") << "no game was started";
  GameSceneController::CompleteGame("B");
  stepUntilActive("Bramblecove_Lobby");
  EXPECT_EQ(GameSceneController::GetLobbySceneName(), "Bramblecove_Lobby") << "the member name, not the row's scene";
}

TEST_F(SceneFlowTest, LoadCompleteRunsOnceAndActivationMayComeLateOrEarly) {
  loader.loadNow("A");
  auto* mgr = CustomSceneManager::Instance();
  int completes = 0;
  // LoadScene only prepares the scene and reports when it is ready; the switch waits for
  // ActivateCurrentLoadedScene.
  mgr->LoadScene("B", [&] { ++completes; });
  ASSERT_TRUE(h.stepUntil([&] { return completes > 0; }));
  // Enough frames for a repeated callback or an unasked switch to show up.
  h.stepFrames(40);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(activeName(), "A") << "held back until asked";
  mgr->ActivateCurrentLoadedScene();
  // The scene is already loaded, so five frames must be enough for the switch itself.
  stepUntilActive("B", 5);
  EXPECT_EQ(completes, 1);

  // Asked before any load: the next load switches by itself once ready.
  mgr->ActivateCurrentLoadedScene();
  // With no load under way the request changes nothing yet, but it stays noted in
  // activeCurrentScene for the next one.
  h.stepFrames(3);
  EXPECT_EQ(activeName(), "B");
  mgr->LoadScene("C", [&] { ++completes; });
  stepUntilActive("C");
  EXPECT_EQ(completes, 2);
  EXPECT_FALSE(mgr->activeCurrentScene) << "consumed by that load";
}

TEST_F(SceneFlowTest, ActivationFromInsideLoadCompleteSwitchesRightAway) {
  loader.loadNow("A");
  // The request is made while the manager is still inside its own callback, and no second request
  // follows, so it must not be lost when that callback returns.
  CustomSceneManager::Instance()->LoadScene("C", [] { CustomSceneManager::Instance()->ActivateCurrentLoadedScene(); });
  stepUntilActive("C");
  // The manager lives in the persistent scene, so it survives the unloading of A that its own
  // switch causes.
  EXPECT_EQ(CustomSceneManager::Instance()->object().scene(), plat::kPersistentScene);
}

// ---------------------------------------------------------------- fades

TEST_F(SceneFlowTest, FadeTakesItsTimeStandsStillWhilePausedAndTurnsAround) {
  Util* util = Util::Instance();
  int outEnds = 0, inEnds = 0;
  util->FadeOut(1, [&] { ++outEnds; });
  h.stepFrames(14);
  const float mid = fadeAlpha();
  // 14 of 30 frames have run. The tolerance is slightly more than one step of 1/30, so it does not
  // matter whether the first step was taken at once.
  EXPECT_NEAR(mid, 0.5f, 0.04f);
  world().time.timeScale = 0;
  h.stepFrames(20);
  EXPECT_EQ(fadeAlpha(), mid);
  world().time.timeScale = 1;

  // The duration is for the full way between 0 and 1, so 2 s means a step of 1/60 per frame. From
  // about 0.5 that takes some 30 frames, well within the 60 stepped below.
  util->FadeIn(2, [&] { ++inEnds; });
  h.stepFrames(1);
  EXPECT_NEAR(fadeAlpha(), mid - 1.0f / 60, 1e-4f) << "turned around at its current alpha, at the new speed";
  EXPECT_TRUE(util->isFading);
  h.stepFrames(60);
  EXPECT_EQ(fadeAlpha(), 0.0f);
  EXPECT_EQ(outEnds, 0) << "the replaced end action is dropped";
  EXPECT_EQ(inEnds, 1);
  EXPECT_FALSE(util->isFading);

  util->FadeOut(1, [&] { ++outEnds; });
  // Five frames more than the fade needs, so alpha must stop at exactly 1. The five after that
  // show that the end action is not repeated.
  h.stepFrames(35);
  EXPECT_EQ(fadeAlpha(), 1.0f);
  EXPECT_EQ(outEnds, 1);
  h.stepFrames(5);
  EXPECT_EQ(outEnds, 1);
}

TEST_F(SceneFlowTest, AFadeWithoutItsOverlayStillEndsSoTheFlowGoesOn) {
  Util* util = Util::Instance();
  // Removed at once, not at the end of a frame, so the overlay is already gone when FadeOut is
  // called.
  world().destroyImmediate(&util->fadeDarkObj->object());
  int ends = 0;
  util->FadeOut(1, [&] { ++ends; });
  // No frame was stepped, so the end action ran inside the FadeOut call. A scene change that waits
  // for this action would otherwise never go on.
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(util->isFading);
}

TEST_F(SceneFlowTest, FadeOverlayAndDarkLayers) {
  Util* util = Util::Instance();
  plat::Image* overlay = util->fadeDarkObj.get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->object().name(), "Dark Canvas");
  EXPECT_EQ(overlay->object().parent(), &util->object());
  auto* canvas = overlay->object().get<plat::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingLayerName(), "ScreenSpaceOverlay");
  // The largest 32-bit signed value, so no canvas on the same layer can be sorted above the
  // overlay.
  EXPECT_EQ(canvas->sortingOrder, 2147483647);
  EXPECT_EQ(canvas->renderMode, plat::CanvasRenderMode::ScreenSpaceCamera);
  EXPECT_EQ(overlay->color, plat::Color(0, 0, 0, 0));
  EXPECT_FALSE(overlay->raycastTarget) << "an invisible overlay lets popups be tapped";
  auto* rect = overlay->object().get<plat::UIRect>();
  ASSERT_NE(rect, nullptr);
  // Anchors from corner to corner stretch the overlay over its whole parent, whatever the screen
  // size.
  EXPECT_EQ(rect->anchorMin(), plat::Vec2(0, 0));
  EXPECT_EQ(rect->anchorMax(), plat::Vec2(1, 1));

  plat::Image* dim = Util::CreateDarkObj("WorldUI", 1, 0.7f);
  EXPECT_EQ(dim->color, plat::Color(0, 0, 0, 0.7f));
  EXPECT_EQ(dim->object().get<plat::Canvas>()->sortingLayerName(), "WorldUI");
  // Unlike the fade overlay, a dark layer made this way belongs to an ordinary scene and goes away
  // with it.
  EXPECT_NE(dim->object().scene(), plat::kPersistentScene);
}

// ---------------------------------------------------------------- stages

class Stage : public GameBase {};

TEST_F(SceneFlowTest, StagesRunInOrderAndTheLastHandsOverToTheCatalogue) {
  loader.loadNow("A");
  // Called for its effect, not its result: it makes this the current game, so that the last stage
  // can find the scene after A.
  GameSceneController::GetGameFirstSceneName(EGameType::Bramblecove_CrocodileBus);
  // Stays inactive until the list of stages is filled, so the controller sees all of them when it
  // starts.
  plat::SceneObject* holder = world().createInactiveObject("Controller");
  auto* ctrl = holder->add<GameController>();
  std::vector<Stage*> stages;
  for (const char* n : {"One", "Two", "Three"}) {
    stages.push_back(world().createObject(n)->add<Stage>());
    ctrl->games.push_back(stages.back());
  }
  holder->setActive(true);
  h.stepFrames(1);
  EXPECT_TRUE(stages[0]->object().activeSelf());
  EXPECT_FALSE(stages[1]->object().activeSelf());
  EXPECT_FALSE(stages[2]->object().activeSelf());

  // Completing a stage switches to the next within the call; the checks that follow step no frame.
  stages[0]->Complete();
  EXPECT_TRUE(stages[0]->IsComplete());
  EXPECT_FALSE(stages[0]->object().activeSelf());
  EXPECT_TRUE(stages[1]->object().activeSelf());
  EXPECT_EQ(calls, std::vector<std::string>{"stop sounds"});
  stages[1]->Complete();
  // With no stage left, the controller hands over to the scene catalogue, which leads from A to B.
  stages[2]->Complete();
  EXPECT_TRUE(stages[2]->object().activeSelf()) << "the last stage stays up until the next scene takes over";
  stepUntilActive("B");
}

TEST_F(SceneFlowTest, AOneStageSceneAndAnAuthorChosenFirstStage) {
  loader.loadNow("C");
  GameSceneController::GetGameFirstSceneName(EGameType::Bramblecove_CrocodileBus);
  plat::SceneObject* holder = world().createInactiveObject("Controller");
  auto* ctrl = holder->add<GameController>();
  Stage* only = world().createObject("Only")->add<Stage>();
  ctrl->games.push_back(only);
  holder->setActive(true);
  h.stepFrames(1);
  // This stage is first and last at once, so completing it goes straight to the catalogue. C is
  // the game's last scene, so the lobby follows.
  only->Complete();
  stepUntilActive("Bramblecove_Lobby");

  plat::SceneObject* h2 = world().createInactiveObject("Controller2");
  auto* c2 = h2->add<GameController>();
  Stage* s1 = world().createObject("S1")->add<Stage>();
  Stage* s2 = world().createObject("S2")->add<Stage>();
  c2->games = {s1, s2};
  // Overrides the list order: s1 comes first in games but must be switched off.
  c2->firstGame = s2;
  h2->setActive(true);
  h.stepFrames(1);
  EXPECT_FALSE(s1->object().activeSelf());
  EXPECT_TRUE(s2->object().activeSelf());
}

// ---------------------------------------------------------------- loading indicator

TEST_F(SceneFlowTest, LoadingIndicatorFollowsItsReasons) {
  Loading::AddLoadingId("loading_game");
  // The same id twice counts as one reason, so the single removal below is enough to drop it.
  // After that "other" alone keeps the indicator up, and removing it hides the indicator.
  Loading::AddLoadingId("loading_game");
  plat::SceneObject* shown = Loading::loadingObject();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->name(), "LoadingIndicator");
  Loading::AddLoadingId("other");
  EXPECT_EQ(Loading::loadingObject(), shown) << "one indicator for all reasons";
  Loading::RemoveLoadingId("unknown");
  Loading::RemoveLoadingId("loading_game");
  EXPECT_NE(Loading::loadingObject(), nullptr);
  Loading::RemoveLoadingId("other");
  EXPECT_EQ(Loading::loadingObject(), nullptr);
  // The reference is cleared at once, but the object itself leaves the world only with the next
  // frame.
  h.stepFrames(1);
  EXPECT_EQ(world().findObject("LoadingIndicator"), nullptr);
  Loading::RemoveLoadingId("other");  // empty list: nothing

  // The indicator goes with its scene; the next show makes a new one.
  loader.loadNow("A");
  Loading::ShowLoadingImg();
  // Loading B removes A together with the indicator. The reference must then read as null, or the
  // next show would believe an indicator is still there.
  loader.loadNow("B");
  EXPECT_EQ(Loading::loadingObject(), nullptr);
  Loading::ShowLoadingImg();
  EXPECT_NE(Loading::loadingObject(), nullptr);
}

TEST_F(SceneFlowTest, AMissingIndicatorTemplateShowsNothingAndDoesNotCrash) {
  // The temporary folder is the sole resource root, so no other copy of the template can be found.
  fs::remove(root / "Loading.template.json");
  Loading::AddLoadingId("x");
  Loading::ShowLoadingImg();
  EXPECT_EQ(Loading::loadingObject(), nullptr);
  // Two requests to show the indicator leave just one error in the log.
  EXPECT_EQ(h.log().errorCount(), 1u);
  // Takes the id back out, since Loading keeps its reasons in shared state and not in this
  // fixture.
  Loading::RemoveLoadingId("x");
}

}  // namespace
