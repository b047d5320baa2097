// A scene's own mapping of the assist levels: the author writes, per level,
// the numbers a component of the scene takes; nothing changes at the
// standard level, a null keeps the scene's value, and a value naming nothing
// is an error line while the rest still applies.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/flow/CoreTypes.h"
#include "app/parents/ParentSettings.h"
#include "app/timers/ScaleAnimation.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/KeyValueStore.h"
#include "tests/testkit/app/ShellTest.h"

using namespace Nuvra::Module::Core;
namespace fs = std::filesystem;

namespace {

// Writes a small scene into a folder of its own and makes that the only resource root, so the
// numbers under test are all in view here. A test picks a level, loads the scene and reads the
// component that was tuned.
class AssistTuningTest : public testkit::ShellTest {
 protected:
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("assist-tuning-" + std::to_string(::getpid()));
  plat::SceneLoader loader{world()};
  AssistTuningTest() {
    RegisterCoreTypes(plat::types());
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    // Two entries are valid, the third names an unknown field and the fourth a component that Pop
    // does not have. The tuning object stands before its target, so it must cope with a target
    // listed later. The temporary stream closes at the end of this statement, so the file is
    // complete before anything loads it.
    std::ofstream(root / "scenes" / "Tuned.scene.json") << R"({"objects":[
  {"name":"First","components":[{"type":"AssistTuning","fields":{"values":[
    {"target":"Stage/Pop","component":"ScaleAnimation","field":"animTime","easier":0.6,"easiest":0.9},
    {"target":"Stage/Pop","component":"ScaleAnimation","field":"targetScale","easier":null,"easiest":2},
    {"target":"Stage/Pop","component":"ScaleAnimation","field":"noSuchField","easier":1,"easiest":1},
    {"target":"Stage/Pop","component":"Timer","field":"maxTime","easier":1,"easiest":1}
  ]}}]},
  {"name":"Stage","children":[{"name":"Pop","components":[
    {"type":"ScaleAnimation","fields":{"animTime":0.3,"targetScale":1.2}}]}]}
]})";
    plat::Resources::setRoots({root});
  }
  ~AssistTuningTest() override {
    // The overrides are held outside the fixture and would otherwise carry over into later tests.
    ParentSettings::ResetForTests();
    fs::remove_all(root);
  }
  // The level has to be set before the load, because the scene's values are adjusted as it comes
  // in.
  ScaleAnimation* open(EAssistLevel level) {
    ParentSettings::RunOverrides o;
    o.assist = level;
    ParentSettings::SetRunOverrides(o);
    loader.loadNow("Tuned");
    h.stepFrames(1);
    return world().findComponent<ScaleAnimation>();
  }
};

TEST_F(AssistTuningTest, EachLevelTakesTheScenesOwnNumbers) {
  struct Case {
    EAssistLevel level;
    float animTime;
    float targetScale;
  };
  // At the easier level only animTime changes, to 0.6; the null leaves targetScale at the scene's
  // 1.2. At the easiest level both change, to 0.9 and 2.
  for (Case c : {Case{EAssistLevel::Standard, 0.3f, 1.2f}, Case{EAssistLevel::Easier, 0.6f, 1.2f},
                 Case{EAssistLevel::Easiest, 0.9f, 2.0f}}) {
    SCOPED_TRACE(ParentSettings::AssistName(c.level));
    ScaleAnimation* pop = open(c.level);
    ASSERT_NE(pop, nullptr);
    EXPECT_FLOAT_EQ(pop->animTime, c.animTime);
    EXPECT_FLOAT_EQ(pop->targetScale, c.targetScale);
  }
  // The two faulty entries are left out of the count and each gets a log line of its own.
  EXPECT_TRUE(h.log().contains("assist easiest: 2 values of Tuned changed"));
  EXPECT_TRUE(h.log().contains("ScaleAnimation.noSuchField: no such field"));
  EXPECT_TRUE(h.log().contains("Timer.maxTime: the target has no such component"));
}

TEST_F(AssistTuningTest, StoredLevelsOutsideTheirRangeAreTheStandardOne) {
  // The values -1 and 3 lie just beyond the two ends of the range, 99 far outside it. No override
  // is set in this test, so the stored number decides.
  for (int stored : {-1, 3, 99}) {
    plat::keyValueStore().setInt("parents_assist", stored);
    EXPECT_EQ(ParentSettings::Assist(), EAssistLevel::Standard) << stored;
  }
  plat::keyValueStore().setInt("parents_assist", 1);
  EXPECT_EQ(ParentSettings::Assist(), EAssistLevel::Easier);
  plat::setKeyValueStore(nullptr);
}

}  // namespace
