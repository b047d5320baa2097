/*
 * Drives the settings panel with simulated touches and checks what changes in the sound manager,
 * the language and the list of opened pages. The fixture swaps the browser launcher for one that
 * records the last argument, so a test can see which page was asked for while no browser starts. A
 * test opens the panel from its "Settings" template, then taps through click(), which spaces the
 * taps and steps a frame before the result is checked. The sound and language checks start from
 * state set on shared singletons before the panel is opened.
 */
#include <gtest/gtest.h>

#include "app/audio/SoundManager.h"
#include "app/core/GameManager.h"
#include "app/core/PrefKeys.h"
#include "modules/native/NativeManager.h"
#include "modules/native/SystemBrowser.h"
#include "modules/popup/lobby/Lobby.h"
#include "modules/popup/corner/OnOffSwitch.h"
#include "modules/popup/gate/ParentGate.h"
#include "modules/popup/corner/SettingPanel.h"
#include "platform/scene/Instantiate.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "tests/modules/popup/PopupFixture.h"

using namespace Nuvra::Module::Core;
using Nuvra::Module::Popup::Lobby;
using Nuvra::Module::Popup::ParentGate;
using Saporina::OnOffSwitch;
using Saporina::SettingPanel;

namespace {

class SettingPanelTest : public popuptest::AppUiTest {
 protected:
  SettingPanelTest() {
    plat::setKeyValueStore(nullptr);
    Lobby::ResetForTests();
    // The launcher captures this and writes to opened, so it must not be called once the fixture
    // is gone; the destructor resets SystemBrowser for that reason.
    Nuvra::Module::Native::SystemBrowser::SetLauncher([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
  }
  std::vector<std::string> opened;
  ~SettingPanelTest() override {
    Lobby::ResetForTests();
    Nuvra::Module::Native::SystemBrowser::ResetForTests();
    Nuvra::Module::Native::NativeManager::ResetForTests();
  }

  // Steps one frame before handing the panel back, so that its start step has run. The returned
  // pointer is good only while the panel exists; after a close, ask panelObj instead.
  SettingPanel* open() {
    auto t = plat::Resources::load<plat::Template>("Settings");
    EXPECT_TRUE(t);
    panelObj = plat::instantiate(*t);
    h.stepFrames(1);
    return panelObj->get<SettingPanel>();
  }
  // Taps spaced out past the buttons' rapid-tap refusal.
  void click(const plat::SceneObject& o) {
    // The wait comes before the tap, so a tap is accepted however soon it follows the previous
    // one.
    waitOutButtonRefusal();
    tap(o);
    h.stepFrames(1);
  }
  plat::ObjectRef panelObj;
};

TEST_F(SettingPanelTest, SwitchesFollowMuteAndTwoPressesRestoreTheFirstState) {
  SoundManager* sm = SoundManager::Instance();
  // Only the music is muted, so the two switches must open in different states; a panel reading
  // one channel for both would fail here.
  sm->MuteBGM();
  SettingPanel* p = open();
  EXPECT_TRUE(p->soundSwitch->IsOn);
  EXPECT_FALSE(p->bgmSwitch->IsOn) << "shown as found when opened";
  EXPECT_FALSE(p->bgmSwitch->onObj->activeSelf());
  EXPECT_TRUE(p->bgmSwitch->offObj->activeSelf());

  click(p->soundBtn->object());
  EXPECT_TRUE(sm->IsMuteSound());
  EXPECT_FALSE(p->soundSwitch->IsOn);
  EXPECT_TRUE(p->soundSwitch->offObj->activeSelf());
  click(p->soundBtn->object());
  EXPECT_FALSE(sm->IsMuteSound());
  EXPECT_TRUE(p->soundSwitch->IsOn);
  EXPECT_TRUE(p->soundSwitch->onObj->activeSelf());
  EXPECT_FALSE(p->soundSwitch->offObj->activeSelf());

  // The music began muted, so this single tap has to unmute it, the opposite direction to the
  // first sound tap.
  click(p->bgmBtn->object());
  EXPECT_FALSE(sm->IsMuteBgm());
  EXPECT_TRUE(p->bgmSwitch->IsOn);
  EXPECT_FALSE(sm->IsMuteSound()) << "each button acts on its own channel";
}

TEST_F(SettingPanelTest, ChoosingALanguageHidesTheListStoresItAndShowsItsName) {
  // Starts from Korean so that picking Lang1 below is a real change of language.
  GameManager::Instance()->SetLanguage(ELanguage::Korean);
  SettingPanel* p = open();
  EXPECT_EQ(p->languageText->text, "한국어");
  EXPECT_FALSE(p->languageObj->activeInHierarchy());

  click(p->languageBtn->object());
  ASSERT_TRUE(p->languageObj->activeInHierarchy());
  click(*p->languageObj->find("Lang1"));
  EXPECT_FALSE(p->languageObj->activeInHierarchy());
  EXPECT_EQ(GameManager::Language(), ELanguage::English);
  // The default of -1 tells a missing entry from a stored one: only a written 1 passes.
  EXPECT_EQ(plat::keyValueStore().getInt(PrefKeys::languagePrefs, -1), 1);
  EXPECT_EQ(p->languageText->text, "English");

  // The language button toggles the list; the dimmed backdrop closes it.
  click(p->languageBtn->object());
  EXPECT_TRUE(p->languageObj->activeInHierarchy());
  click(p->languageBtn->object());
  EXPECT_FALSE(p->languageObj->activeInHierarchy());
  click(p->languageBtn->object());
  // click() needs an object to tap, but the backdrop is touched by position, so its wait and its
  // frame step are repeated by hand here.
  waitOutButtonRefusal();
  plat::PointerInput::instance().touchDown(0, {40, 40});  // the backdrop, outside the panel
  plat::PointerInput::instance().touchUp(0, {40, 40});
  h.stepFrames(1);
  EXPECT_FALSE(p->languageObj->activeInHierarchy());
  EXPECT_EQ(GameManager::Language(), ELanguage::English) << "the backdrop chooses nothing";

  // A change made elsewhere shows too, while the panel is open.
  GameManager::Instance()->SetLanguage(ELanguage::Korean);
  EXPECT_EQ(p->languageText->text, "한국어");
}

TEST_F(SettingPanelTest, ThePrivacyPageOpensOnlyAfterTheParentGate) {
  SettingPanel* p = open();
  click(p->privacyBtn->object());
  auto* gate = world().findComponent<ParentGate>();
  ASSERT_NE(gate, nullptr) << "the privacy button asks for an adult first";
  EXPECT_TRUE(opened.empty());
  gate->Close();  // closing the gate does nothing else
  h.stepFrames(1);
  EXPECT_TRUE(opened.empty());

  click(p->privacyBtn->object());
  gate = world().findComponent<ParentGate>();
  ASSERT_NE(gate, nullptr);
  // The last round destroys the gate, so it is held by a reference that turns empty, and the loop
  // tests it before each round.
  const plat::Ref<ParentGate> open(gate);
  for (int round = 0; round < ParentGate::ROUNDS && open; ++round) {
    h.stepFrames(1);
    // The target is read again each round because a passed round names another colour.
    const plat::Vec2 at = centreOf(open->btns[open->targetIndex]->object());
    plat::PointerInput::instance().touchDown(0, at);
    h.stepSeconds(2.1f);
    plat::PointerInput::instance().touchUp(0, at);
  }
  // Exactly one page: the gate that was closed earlier must not have added its own.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("privacy"), std::string::npos) << opened[0];
  click(*p->object().find("Panel/Close"));
  EXPECT_FALSE(panelObj);
  // No check follows, since the call itself is the test: a listener left behind would reach into
  // the destroyed panel.
  GameManager::Instance()->SetLanguage(ELanguage::English);  // a closed panel no longer listens
}

}  // namespace
