/*
 * Checks the game's shared start-up and run state: which language is in force, the launch steps
 * that run when a DataInitializer is added, pause and resume, and the lifetimes of the two
 * singleton bases. The game manager reaches stored settings, sound, touch input and tweens through
 * ShellPorts, so a case can swap those functions for recorders and compare the order of calls.
 * Language, pause state and ports are static and outlive a single call, so a case that plays
 * several starts calls ResetForTests between them. Which class is reset decides what the next
 * start still remembers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/flow/DataInitializer.h"
#include "app/core/GameManager.h"
#include "app/core/PrefKeys.h"
#include "app/core/ShellPorts.h"
#include "app/audio/SoundManager.h"
#include "app/core/Singleton.h"
#include "app/tables/TableError.h"
#include "platform/input/PointerInput.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "tests/testkit/app/ShellTest.h"

using namespace Nuvra::Module::Core;

namespace {

class GameStateTest : public testkit::ShellTest {
 protected:
  // One log for the port recorders and for the pause listeners, so a single comparison also covers
  // the order between the two groups.
  std::vector<std::string> calls;
  // Replaces only these six ports. The others, such as getInt and setInt, stay as they were, so
  // stored settings still work in a case that records. The lambdas capture this fixture and must
  // not be called after it is gone.
  void recordPorts() {
    auto& p = ShellPorts::get();
    p.pauseAllSounds = [this] { calls.push_back("pauseAllSounds"); };
    p.pauseBGM = [this] { calls.push_back("pauseBGM"); };
    p.resumeAllSounds = [this] { calls.push_back("resumeAllSounds"); };
    p.resumeBGM = [this] { calls.push_back("resumeBGM"); };
    p.setTouchInputEnabled = [this](bool on) { calls.push_back(on ? "input on" : "input off"); };
    p.setTweenCapacity = [this](int t, int s) { calls.push_back("tweens " + std::to_string(t) + "/" + std::to_string(s)); };
  }
  // The fallback -99 matches no value the cases expect, so a language that was never stored cannot
  // pass for a stored 0 or 1.
  int storedLanguage() { return ShellPorts::get().getInt(PrefKeys::languagePrefs, -99); }
};

// Sets and restores the locale variables for one case.
struct EnvGuard {
  // Name and former value of each variable. The text "\x01" marks one that was not set, which
  // keeps it apart from one that was set to an empty string.
  std::vector<std::pair<std::string, std::string>> saved;
  // Clears all three variables before setting the wanted ones, so the locale of the machine
  // running the tests cannot leak into a case. Pass only these three names, since the destructor
  // restores no others.
  EnvGuard(std::initializer_list<std::pair<const char*, const char*>> vars) {
    for (const char* n : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* v = std::getenv(n);
      saved.emplace_back(n, v ? v : std::string("\x01"));
      unsetenv(n);
    }
    for (auto& [n, v] : vars) setenv(n, v, 1);
  }
  ~EnvGuard() {
    for (auto& [n, v] : saved) {
      if (v == "\x01") unsetenv(n.c_str());
      else setenv(n.c_str(), v.c_str(), 1);
    }
  }
};

// LC_ALL is asked first, then LC_MESSAGES, then LANG. With LANG=ko_KR.UTF-8 and LC_ALL=de_DE.UTF-8
// the German value decides, and as it is not Korean the result is English. No variable at all also
// gives English.
TEST_F(GameStateTest, DeviceLanguageFollowsLocaleVariablesInPosixOrder) {
  struct Case {
    std::initializer_list<std::pair<const char*, const char*>> env;
    ELanguage expected;
  };
  const Case cases[] = {
      {{{"LANG", "ko_KR.UTF-8"}}, ELanguage::Korean},
      {{{"LANG", "en_US.UTF-8"}}, ELanguage::English},
      {{{"LANG", "ko_KR.UTF-8"}, {"LC_ALL", "de_DE.UTF-8"}}, ELanguage::English},
      {{{"LANG", "en_GB"}, {"LC_MESSAGES", "ko"}}, ELanguage::Korean},
      {{{"LC_ALL", ""}, {"LANG", "ko_KR"}}, ELanguage::Korean},  // empty counts as unset
      {{}, ELanguage::English},
  };
  for (const auto& c : cases) {
    // The guard lives for one pass, so the old values are back before the next row saves them
    // again. The rows alternate between results, which works only if SystemLanguage reads the
    // environment on every call.
    EnvGuard env(c.env);
    EXPECT_EQ(GameManager::SystemLanguage(), c.expected);
  }
  // The locale says English and the default says Korean, so a Korean answer can only come from the
  // default.
  EnvGuard env({{"LANG", "en_US"}});
  GameManager::SetSystemLanguageDefault(ELanguage::Korean);
  EXPECT_EQ(GameManager::SystemLanguage(), ELanguage::Korean) << "the launcher's --lang wins over the locale";
}

TEST_F(GameStateTest, FirstStartTakesDeviceLanguageAndSecondStartTheStoredOne) {
  GameManager::SetSystemLanguageDefault(ELanguage::Korean);
  GameManager::Instance()->LoadPreviousLanguage();
  EXPECT_EQ(GameManager::Language(), ELanguage::Korean);
  EXPECT_EQ(storedLanguage(), 0);

  // Resetting the ports also drops the stored 0. Without this the next load would find Korean in
  // the settings and never ask for the device language.
  ShellPorts::ResetForTests();
  GameManager::SetSystemLanguageDefault(ELanguage::English);
  GameManager::Instance()->LoadPreviousLanguage();
  EXPECT_EQ(GameManager::Language(), ELanguage::English);
  EXPECT_EQ(storedLanguage(), 1);

  // The user chose Korean on an English device: kept on the next start.
  GameManager::Instance()->SetLanguage(ELanguage::Korean);
  // Only the manager is reset here. The ports keep the stored choice, which must then win over the
  // English device.
  GameManager::ResetForTests();
  GameManager::SetSystemLanguageDefault(ELanguage::English);
  GameManager::Instance()->LoadPreviousLanguage();
  EXPECT_EQ(GameManager::Language(), ELanguage::Korean);

  // An odd stored value is taken unchanged.
  ShellPorts::get().setInt(PrefKeys::languagePrefs, 7);
  // The number is cast to the enum without a range check, so code that branches on Language() can
  // meet values that have no name.
  GameManager::Instance()->LoadPreviousLanguage();
  EXPECT_EQ(static_cast<int>(GameManager::Language()), 7);
}

TEST_F(GameStateTest, SetLanguageWithTheCurrentValueStillStoresAndAnnouncesOnce) {
  std::vector<ELanguage> heard;
  GameManager::onLanguageChanged.add([&](ELanguage l) { heard.push_back(l); });
  // Korean is in force before anything is loaded, which makes the call below a change to the same
  // value. SetLanguage does not compare first: it stores 0 and tells the listeners once.
  ASSERT_EQ(GameManager::Language(), ELanguage::Korean);
  GameManager::Instance()->SetLanguage(ELanguage::Korean);
  EXPECT_EQ(heard, std::vector<ELanguage>{ELanguage::Korean});
  EXPECT_EQ(storedLanguage(), 0);
}

TEST_F(GameStateTest, LaunchStepsRunOncePerProcess) {
  recordPorts();
  GameManager::SetSystemLanguageDefault(ELanguage::English);
  // The launch steps run inside add, so their results are checked without stepping a frame.
  world().createObject("First")->add<DataInitializer>();
  EXPECT_EQ(world().time.targetFrameRate, 30);
  EXPECT_EQ(GameManager::Language(), ELanguage::English);
  EXPECT_TRUE(GameManager::IsExist());
  EXPECT_EQ(calls, std::vector<std::string>{"tweens 1250/312"});

  // The first scene loaded again: nothing is set a second time.
  world().time.targetFrameRate = -1;
  // Frame rate -1 and stored language 0 both differ from what the first launch left, 30 and
  // English, so any step that ran again would show.
  ShellPorts::get().setInt(PrefKeys::languagePrefs, 0);
  calls.clear();
  world().createObject("First again")->add<DataInitializer>();
  EXPECT_EQ(world().time.targetFrameRate, -1);
  EXPECT_EQ(GameManager::Language(), ELanguage::English);
  EXPECT_TRUE(calls.empty());
}

TEST_F(GameStateTest, PauseAndResumeInOrderAndResumeAlwaysRestoresFullSpeed) {
  recordPorts();
  int paused = 0, resumed = 0;
  GameManager::onPaused.add([&] {
    ++paused;
    calls.push_back("onPaused");
  });
  GameManager::onResumed.add([&] {
    ++resumed;
    calls.push_back("onResumed");
  });
  // Starting at half speed shows that Resume sets 1 and does not bring back the speed from before
  // the pause.
  world().time.timeScale = 0.5f;
  auto* gm = GameManager::Instance();
  gm->Pause();
  EXPECT_TRUE(GameManager::IsPause());
  EXPECT_EQ(world().time.timeScale, 0.0f);
  // Pauses are not counted. The second one repeats every call and event, yet a single Resume ends
  // both.
  gm->Pause();
  EXPECT_EQ(paused, 2);
  gm->Resume();
  EXPECT_FALSE(GameManager::IsPause());
  EXPECT_EQ(world().time.timeScale, 1.0f);
  EXPECT_EQ(resumed, 1);
  // Sounds, music and touch input are switched before the listeners hear of it, so a listener
  // already finds them in their new state.
  const std::vector<std::string> expected = {"pauseAllSounds", "pauseBGM",  "input off",       "onPaused",
                                             "pauseAllSounds", "pauseBGM",  "input off",       "onPaused",
                                             "resumeAllSounds", "resumeBGM", "input on",        "onResumed"};
  EXPECT_EQ(calls, expected);
}

TEST_F(GameStateTest, PauseSwitchesTheRealTouchInputSourceAndSoundManager) {
  // The pointer source is one shared instance, so it is put back to its starting state first.
  // recordPorts is left out on purpose: the ports must reach their real targets here.
  plat::PointerInput::resetForTests();
  auto* gm = GameManager::Instance();
  gm->Pause();
  EXPECT_FALSE(plat::PointerInput::instance().enabled());
  EXPECT_TRUE(SoundManager::IsExist());
  gm->Resume();
  EXPECT_TRUE(plat::PointerInput::instance().enabled());
}

TEST_F(GameStateTest, ABrokenTableStopsTheStartUpWithItsName) {
  // The process id in the folder name keeps test programs that run at the same time out of each
  // other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("shell-start-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Xml");
  // The row has a Korean word but lacks engWord, and the error must name that attribute and the
  // table. The temporary stream closes at the end of the statement, so the text is on disk before
  // the start reads it.
  std::ofstream(dir / "Xml" / "words.xml") << "<data><w key='a' korWord='x'/></data>";
  plat::Resources::setRoots({dir});
  try {
    world().createObject("First")->add<DataInitializer>();
    ADD_FAILURE() << "started on a broken table";
  } catch (const TableError& e) {
    EXPECT_EQ(e.table(), "words");
    EXPECT_EQ(e.attribute(), "engWord");
  }
  std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- singletons

class Probe : public PersistentSingleton<Probe> {};
// The scene-bound counterpart of Probe: a second copy is dropped, and destroying the first leaves
// no instance.
class SceneOne : public Singleton<SceneOne> {};

TEST_F(GameStateTest, PersistentInstanceIsOneObjectNamedAfterTheTypeAndSurvivesSceneChanges) {
  plat::SceneId a = world().createScene("A");
  world().setActiveScene(a);
  EXPECT_FALSE(Probe::IsExist());
  // The first call to Instance creates the object, while IsExist just before it created nothing.
  Probe* p = Probe::Instance();
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p->object().name().find("Probe"), std::string::npos);
  EXPECT_EQ(GameManager::Instance()->object().name(), "Nuvra.Module.Core.GameManager");
  EXPECT_EQ(Probe::Instance(), p);

  plat::SceneId b = world().createScene("B");
  world().setActiveScene(b);
  // Scene A was the active one when the probe was made. The probe outlives it because its object
  // belongs to the persistent scene.
  world().unloadScene(a);
  EXPECT_EQ(Probe::Instance(), p);
  EXPECT_EQ(p->object().scene(), plat::kPersistentScene);
  std::vector<Probe*> all;
  world().findComponents(all, true);
  EXPECT_EQ(all.size(), 1u);
}

TEST_F(GameStateTest, PersistentIsExistNeverSearchesButInstanceAdoptsASceneCopy) {
  plat::SceneObject* carrier = world().createObject("Carrier");
  Probe* inScene = carrier->add<Probe>();
  // Adding the component does not register it. IsExist reports only registration and so stays
  // false until Instance has searched the world and adopted the copy.
  EXPECT_FALSE(Probe::IsExist());
  EXPECT_EQ(Probe::Instance(), inScene);
  EXPECT_TRUE(Probe::IsExist());
  // A second one in a scene stays alive; the registered one keeps answering.
  Probe* second = world().createObject("Another")->add<Probe>();
  h.stepFrames(1);
  EXPECT_NE(plat::Ref<Probe>(second).get(), nullptr);
  EXPECT_EQ(Probe::Instance(), inScene);
}

TEST_F(GameStateTest, SceneSingletonKeepsTheFirstAndDropsTheSecondObjectWhole) {
  SceneOne* first = world().createObject("First")->add<SceneOne>();
  plat::SceneObject* dup = world().createObject("Dup");
  // Taken while the object is alive, because the raw pointer must not be used once the frame below
  // has removed it.
  plat::ObjectRef dupRef(dup);
  dup->add<SceneOne>();
  // Out of the scene at once, gone by the end of the frame.
  EXPECT_FALSE(dup->activeInHierarchy());
  h.stepFrames(1);
  EXPECT_FALSE(dupRef);
  EXPECT_EQ(SceneOne::Instance(), first);
  // Unlike the persistent kind, Instance makes no replacement here, so callers must expect null
  // once the object is gone.
  world().destroyImmediate(&first->object());
  EXPECT_EQ(SceneOne::Instance(), nullptr);
}

}  // namespace
