/*
 * Writes scenes as JSON into a temporary folder, loads them with the scene loader and checks that
 * shell components receive what the file says. The cases cover references between objects,
 * callbacks given by target, component and method name, plain field values, and a misspelt field.
 * A small stage class that counts calls stands in for a game's own stage, and the fixture must
 * register it before a scene that uses it is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/flow/CoreTypes.h"
#include "app/flow/GameController.h"
#include "app/flow/GameSceneController.h"
#include "app/timers/Timer.h"
#include "app/timers/TimerEventTrigger.h"
#include "app/util/VisualBounds.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "tests/testkit/app/ShellTest.h"

using namespace Nuvra::Module::Core;
namespace fs = std::filesystem;

namespace {

// A stage as a game would write one: counts what the author wired to it.
class CountingStage : public GameBase {
 public:
  int hits = 0;
  void Hit() { ++hits; }
};

// Authored scenes with the shell's components, read by the real loader.
class SceneFileTest : public testkit::ShellTest {
 protected:
  fs::path root = fs::temp_directory_path() / ("shell-scenefile-" + std::to_string(::getpid()));
  plat::SceneLoader loader{world()};
  SceneFileTest() {
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    RegisterCoreTypes(plat::types());
    // Declaring the base lets a GameController's stage list accept this type, and registering the
    // method by name is what allows a callback in a file to reach it.
    plat::types().component<CountingStage>("CountingStage").base<GameBase>().method("Hit", &CountingStage::Hit);
    plat::Resources::setRoots({root});
  }
  ~SceneFileTest() override { fs::remove_all(root); }
  void scene(const std::string& name, const std::string& json) {
    std::ofstream(root / "scenes" / (name + ".scene.json")) << json;
  }
};

TEST_F(SceneFileTest, AnAuthoredStageListRunsFromItsChosenFirstStage) {
  // The controller stands before the stages it refers to, so its paths can be resolved only after
  // the later objects exist. "Stages/A" is a path through the object hierarchy. The chosen first
  // stage is the second in the list, so B being active cannot come from list order.
  scene("Stages", R"({"objects": [
    {"name": "Controller", "components": [{"type": "GameController",
      "fields": {"firstGame": "Stages/B", "games": ["Stages/A", "Stages/B"]}}]},
    {"name": "Stages", "children": [
      {"name": "A", "components": [{"type": "CountingStage"}]},
      {"name": "B", "components": [{"type": "CountingStage"}]}]}
  ]})");
  loader.loadNow("Stages");
  h.stepFrames(1);
  plat::SceneObject* a = world().findObject("A");
  plat::SceneObject* b = world().findObject("B");
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
}

TEST_F(SceneFileTest, AuthoredTimerEventsAndBoundsComeFromTheFile) {
  scene("Timed", R"({"objects": [
    {"name": "Target", "components": [{"type": "CountingStage"}]},
    {"name": "Clock", "components": [
      {"type": "Timer", "fields": {"maxTime": 2,
        "timeEndCallback": [{"target": "Target", "component": "CountingStage", "method": "Hit"}]}},
      {"type": "TimerEventTrigger", "fields": {"entry": [
        {"timeLeft": 1, "callback": [{"target": "Target", "component": "CountingStage", "method": "Hit"}]}]}},
      {"type": "VisualBounds", "fields": {"offset": [0.5, 0], "scale": [2, 1]}}]}
  ]})");
  loader.loadNow("Timed");
  auto* stage = world().findObject("Target")->get<CountingStage>();
  plat::SceneObject* clock = world().findObject("Clock");
  auto* timer = clock->get<Timer>();
  EXPECT_FLOAT_EQ(timer->maxTime, 2);
  EXPECT_EQ(clock->get<VisualBounds>()->scale, plat::Vec2(2, 1));
  timer->StartTimer();
  // The countdown starts at 2, so 1 s is left after 1 s and the trigger has fired by 1.2 s.
  // Another 1.0 s brings the total to 2.2 s, past the end. The 0.2 s of slack keeps frame rounding
  // out of both checks.
  h.stepSeconds(1.2f);
  EXPECT_EQ(stage->hits, 1) << "the trigger at 1 s left";
  h.stepSeconds(1.0f);
  EXPECT_EQ(stage->hits, 2) << "and the end of the countdown";
}

TEST_F(SceneFileTest, AnUnknownShellFieldIsRefusedWithItsName) {
  // Differs from the real field maxTime in one letter's case, so names must match exactly and a
  // mismatch must stop the load instead of leaving the default in place.
  scene("Bad", R"({"objects": [{"name": "Clock", "components": [{"type": "Timer", "fields": {"maxtime": 2}}]}]})");
  try {
    loader.loadNow("Bad");
    // Reached only when loadNow returns without throwing.
    ADD_FAILURE() << "loaded";
  } catch (const plat::SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("maxtime"), std::string::npos) << e.what();
  }
}

}  // namespace
