#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/GameManager.h"
#include "app/input/BackKey.h"
#include "modules/popup/stack/PopupManager.h"
#include "tests/app/input/InputFixture.h"

using namespace Nuvra::Module::Core;

namespace {

class BackKeys : public inputtest::InputTest {
 protected:
  std::vector<std::string> log;
  std::vector<std::string> dropped;

  BackKeys() {
    BackKey::SetPopupDropper([this](const std::string& name) { dropped.push_back(name); });
  }

  BackKey* screenWithBackKey(const std::string& name, plat::SceneObject* parent = nullptr) {
    auto* obj = world().createObject(name, parent);
    auto* k = obj->add<BackKey>();
    k->onAction.add([this, name] { log.push_back(name); });
    return k;
  }
  void pressBack() {
    in().pressBack();
    h.stepFrames(1);
  }
};

using Lines = std::vector<std::string>;

TEST_F(BackKeys, ThePopupAboveTheLobbyTakesTheBackKey) {
  screenWithBackKey("Lobby");
  BackKey* popup = screenWithBackKey("NoticePopup");
  h.stepFrames(1);
  pressBack();
  EXPECT_EQ(log, (Lines{"NoticePopup"}));  // once, though two BackKey components look

  // Closing the popup removes its entry and tells the server popup stack.
  world().destroy(&popup->object());
  h.stepFrames(1);
  EXPECT_EQ(dropped, (Lines{"NoticePopup"}));
  EXPECT_EQ(BackKey::backKeys.size(), 1u);
  pressBack();
  EXPECT_EQ(log, (Lines{"NoticePopup", "Lobby"}));

  // Two releases in one frame act once; a frame without a release does nothing.
  in().pressBack();
  in().pressBack();
  h.stepFrames(3);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(BackKeys, NothingHappensWhileTheAppIsQuitting) {
  screenWithBackKey("ForceUpdatePopup");
  h.stepFrames(1);
  GameManager::ApplicationQuit = true;
  pressBack();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(BackKey::HandleBackKey());
  GameManager::ApplicationQuit = false;
  pressBack();
  EXPECT_EQ(log, (Lines{"ForceUpdatePopup"}));
}

TEST_F(BackKeys, AScreenSwitchedOffKeepsItsEntryAndIsSkippedUntilItIsBack) {
  screenWithBackKey("Lobby");
  BackKey* settings = screenWithBackKey("Settings");
  h.stepFrames(1);
  settings->object().setActive(false);  // own flag off: its entry stays
  EXPECT_EQ(BackKey::backKeys.size(), 2u);
  EXPECT_TRUE(dropped.empty());
  pressBack();
  EXPECT_EQ(log, (Lines{"Lobby"}));

  // Switched on and off again it keeps one entry, not one per switch.
  for (int i = 0; i < 3; ++i) {
    settings->object().setActive(true);
    settings->object().setActive(false);
  }
  EXPECT_EQ(BackKey::backKeys.size(), 2u);
  settings->object().setActive(true);
  h.stepFrames(1);
  pressBack();
  EXPECT_EQ(log, (Lines{"Lobby", "Settings"}));

  // Its component switched off while the screen stays on: the entry goes.
  settings->setEnabled(false);
  EXPECT_EQ(BackKey::backKeys.size(), 1u);
  pressBack();
  EXPECT_EQ(log, (Lines{"Lobby", "Settings", "Lobby"}));
}

TEST_F(BackKeys, ScreensInsideAnInactiveParentAreSkippedAndStaleEntriesStay) {
  auto* lobby = world().createObject("LobbyRoot");
  screenWithBackKey("Lobby");
  auto* holder = world().createObject("PopupHolder");
  BackKey::AddBackKeyFunction(holder, [this] { log.push_back("holder"); });
  BackKey::AddBackKeyFunction(lobby, nullptr);  // no action: the search still stops there
  screenWithBackKey("Inner", holder);
  h.stepFrames(1);
  holder->setActive(false);  // Inner's own flag stays on: its entry goes
  EXPECT_EQ(dropped, (Lines{"Inner"}));
  pressBack();
  EXPECT_TRUE(log.empty());  // the top eligible entry has no action
  world().destroyImmediate(lobby);
  pressBack();
  EXPECT_EQ(log, (Lines{"Lobby"}));  // destroyed origins are skipped, not removed
  EXPECT_EQ(BackKey::backKeys.size(), 3u);
}

}  // namespace

namespace {

class BackKeyStack : public inputtest::InputTest {};

TEST_F(BackKeyStack, RemovingAnEntryDoesNotMakeAServerPopupStack) {
  auto* screen = world().createObject("Popup");
  screen->add<BackKey>();
  world().destroyImmediate(screen);
  EXPECT_TRUE(BackKey::backKeys.empty());
  EXPECT_FALSE(Nuvra::Module::Popup::PopupManager::IsExist());
}

}  // namespace
