// The first scene and the consent screen as shipped.
#include <gtest/gtest.h>

#include <cmath>

#include "app/core/PrefKeys.h"
#include "modules/popup/intro/IntroVideo.h"
#include "modules/popup/intro/PopupPolicy.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "tests/app/games/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

// The default is 0, so a consent never stored and one stored as 0 read the same.
int storedConsent() { return plat::keyValueStore().getInt(Core::NuvraPrefKeys::privacyPolicy, 0); }

TEST_F(LobbyTest, TheIntroGoesToTheConsentScreenUntilConsentIsStoredAndStraightToTheLobbyAfter) {
  struct Case {
    int stored;
    const char* next;
  };
  for (Case c : {Case{0, "Policy"}, Case{1, "Bramblecove_Lobby"}}) {
    SCOPED_TRACE(c.next);
    // The stored value has to be in place before the intro loads, as it decides which scene
    // follows.
    plat::keyValueStore().setInt(Core::NuvraPrefKeys::privacyPolicy, c.stored);
    loader.loadNow("Intro");
    h.stepFrames(2);  // the video's end arrives a frame after it was reported
    // 0.4 s wait, then the fade out; the next scene is held until it is black.
    h.stepSeconds(0.3f);
    // About 0.3 s in, the 0.4 s wait is not over, so no fade may have begun. The next 0.2 s bring
    // it to about 0.5 s, when the fade out is running but the intro is still the active scene.
    EXPECT_FALSE(Core::Util::Instance()->isFading);
    h.stepSeconds(0.2f);
    EXPECT_TRUE(Core::Util::Instance()->isFadeOut);
    EXPECT_EQ(activeScene(), "Intro");
    ASSERT_TRUE(reach(c.next));
    // Reaching the lobby does not prove that the consent screen was skipped; the load count does.
    EXPECT_EQ(loadsOf("Policy"), c.stored == 0 ? 1 : 0);
    settleFades();  // the next case starts on a still screen, as an app start does
    // The record of loads runs on across cases, so it is emptied to let the next count start from
    // zero.
    loads.clear();
  }
}

class PolicyTest : public LobbyTest {
 protected:
  // Gives null when the loaded scene holds no PopupPolicy. The pointer belongs to that scene and
  // is good only until the next one replaces it.
  Popup::PopupPolicy* open() {
    loader.loadNow("Policy");
    h.stepFrames(2);
    return world().findComponent<Popup::PopupPolicy>();
  }
};

TEST_F(PolicyTest, ConfirmWorksOnlyWhileBothTogglesAreOn) {
  Popup::PopupPolicy* p = open();
  ASSERT_NE(p, nullptr);
  plat::SceneObject& service = p->service->object();
  plat::SceneObject& policy = p->policy->object();
  // A null toggle checks the screen before any tap. The count should run 0, 1, 0, 1, 2, 1, 2, with
  // confirm on only at 2. A counter that merely added up taps would already reach 2 at the third
  // step, where confirm must be off.
  struct Step {
    plat::SceneObject* toggle;
    bool okAfter;
  };
  // One on, off again, then both on: only the last state counts two.
  for (Step s : {Step{nullptr, false}, Step{&service, false}, Step{&service, false}, Step{&service, false},
                 Step{&policy, true}, Step{&service, false}, Step{&service, true}}) {
    if (s.toggle) tapOn(*s.toggle);
    EXPECT_EQ(p->btnOk->isInteractable(), s.okAfter) << "count " << p->ToggleOnCount();
  }
}

TEST_F(PolicyTest, AnInertConfirmLooksOffAndATapOnItShowsTheSwitchStillOff) {
  Popup::PopupPolicy* p = open();
  ASSERT_NE(p, nullptr);
  plat::SceneObject& ok = p->btnOk->object();
  auto* face = ok.get<plat::Image>();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->picture.name(), "Art/UI/button_grey_wide");

  // With the service toggle on, exactly one switch is missing, so the hint below can be checked on
  // one and its absence on the other.
  tapOn(p->service->object());
  // Taken before the tap, because the wiggle moves the button along x.
  const plat::Vec3 rest = ok.localPosition();
  EXPECT_EQ(voiced("switch_both_on"), 0);
  tapOn(ok);
  h.stepSeconds(0.1f);
  EXPECT_EQ(voiced("switch_both_on"), 1) << "the screen says what is missing";
  EXPECT_NE(ok.localPosition().x, rest.x) << "the button wiggles";
  EXPECT_GT(std::fabs(p->policy->object().localScale().x - 1), 0.01f) << "the switch still off pulses";
  EXPECT_NEAR(p->service->object().localScale().x, 1, 1e-4) << "the one already on stays still";
  auto away = [&] { return std::fabs(ok.localPosition().x - rest.x) > 1e-3f; };
  // Waits at most 50 steps of 0.1 s, 5 s in all, so a button that never settles fails the check
  // below and does not hang the test.
  for (int i = 0; i < 50 && away(); ++i) h.stepSeconds(0.1f);
  EXPECT_FALSE(away()) << "and comes back to its place";
  EXPECT_EQ(storedConsent(), 0);

  tapOn(p->policy->object());
  h.stepFrames(1);
  EXPECT_EQ(face->picture.name(), "Art/UI/button_yes_wide") << "on again once both switches are";
  tapOn(ok);
  // The count covers the whole test, so it staying at 1 means this tap added nothing.
  EXPECT_EQ(voiced("switch_both_on"), 1) << "a working button says nothing of switches";
}

TEST_F(PolicyTest, ConfirmStoresTheConsentOnceAndLoadsTheLobbyOnce) {
  Popup::PopupPolicy* p = open();
  tapOn(p->btnOk->object());
  h.stepSeconds(0.5f);
  EXPECT_EQ(storedConsent(), 0) << "an inert confirm button stores nothing";

  tapOn(p->service->object());
  tapOn(p->policy->object());
  tapOn(p->btnOk->object());
  // Checked before any frame is stepped by hand: consent is stored with the tap and does not wait
  // for the tween or the scene change.
  EXPECT_EQ(storedConsent(), 1);
  h.stepFrames(2);
  tapOn(p->btnOk->object());  // during its 0.2 s tween
  EXPECT_GT(p->btnOk->object().localScale().x, 1.0f);
  ASSERT_TRUE(reach("Bramblecove_Lobby"));  // the file is parsed on a worker thread
  // The extra second gives a second load, if the second tap had caused one, time to show up in the
  // count.
  h.stepSeconds(1);
  EXPECT_EQ(loadsOf("Bramblecove_Lobby"), 1);
}

TEST_F(PolicyTest, ReadButtonsOpenThePageOfTheLanguageAtTheMomentOfTheTap) {
  Popup::PopupPolicy* p = open();
  Core::GameManager* gm = Core::GameManager::Instance();
  // Each page is outside the app: it opens once an adult passes the gate.
  auto read = [&](const plat::Ref<plat::Button>& b) {
    // Pages pile up in opened over all four reads, so each read compares with the count at its own
    // start.
    const std::size_t before = opened.size();
    waitOutButtonRefusal();
    tapOn(b->object());
    h.stepFrames(1);
    ASSERT_NE(gate(), nullptr);
    EXPECT_EQ(opened.size(), before) << "nothing opens before the gate";
    passGate();
  };
  gm->SetLanguage(Core::ELanguage::English);
  read(p->serviceRead);
  read(p->policyRead);
  // The same screen stays open while the language changes, so an address picked when the screen
  // opened would give the English pages again.
  gm->SetLanguage(Core::ELanguage::Korean);
  read(p->serviceRead);
  read(p->policyRead);
  auto& s = Core::BuildSettings::Get();
  std::vector<std::string> expected = {s.TermsUrl(Core::ELanguage::English), s.PrivacyUrl(Core::ELanguage::English),
                                       s.TermsUrl(Core::ELanguage::Korean), s.PrivacyUrl(Core::ELanguage::Korean)};
  EXPECT_EQ(opened, expected);
  // If both languages shared one address, the comparison above would pass even with the language
  // ignored.
  EXPECT_NE(expected[0], expected[2]);
}

}  // namespace
}  // namespace lobbytest
