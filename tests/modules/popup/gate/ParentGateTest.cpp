/*
 * Checks the parent gate from its instruction text to its end: held rounds that pass, tries that
 * fail, the lock after three failures, paused time and the close control. The tests that play the
 * gate get it from the fixture's show(), which logs success and closing into calls, so comparing
 * that list checks the order of events as well as their number. Time moves only when a test steps
 * the world, so the bar can be predicted from the seconds held. Once a gate has passed or closed,
 * pointers to it are stale and gateObj is what tells whether it is still there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/GameManager.h"
#include "modules/popup/gate/ParentGate.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/modules/popup/gate/ParentGateFixture.h"

using namespace Nuvra::Module::Core;
using Nuvra::Module::Popup::ParentGate;
using popuptest::ParentGateTest;

namespace {

TEST_F(ParentGateTest, TheNameIsWrittenWithoutItsColour) {
  EXPECT_EQ(ParentGate::InstructionText(ELanguage::English, 1),
            std::string("Press the ") + "<color=#" + "FF2841" + ">" + "Red" + "</color>" + " Button for\n" + "2" +
                " seconds to disable Kids Lock.");
  EXPECT_EQ(ParentGate::InstructionText(ELanguage::Korean, 2),
            "부모님 확인을 위해서\n<color=#6DAF1A>초록색</color> 버튼을 2초간 눌러주세요.");
  EXPECT_EQ(ParentGate::ShownText(ELanguage::English, 1), "Press the Red Button for\n2 seconds to disable Kids Lock.");

  for (ELanguage lang : {ELanguage::Korean, ELanguage::English}) {
    GameManager::Instance()->SetLanguage(lang);
    ParentGate* g = show();
    // Nothing here assumes which colour is named: the index need only lie in 0 to 2, and the
    // expected text is built from it.
    EXPECT_GE(g->targetIndex, 0);
    EXPECT_LT(g->targetIndex, 3);
    EXPECT_EQ(g->text->text, ParentGate::ShownText(lang, g->targetIndex));
    EXPECT_EQ(g->text->text.find("<color"), std::string::npos);
    EXPECT_EQ(slider(), 0);
    g->Close();
    h.stepFrames(1);
  }
}

TEST_F(ParentGateTest, TwoHeldRoundsOfNamedColoursPassThenClose) {
  ParentGate* g = show();
  // Kept because targetIndex changes when the round passes, while the finger stays on this button.
  const int first = g->targetIndex;
  press(targetBtn());
  EXPECT_EQ(targetBtn().localScale().x, 1.2f);
  h.stepSeconds(1.9f);
  // The bar is the share of the press time held: 1.9 s of 2 s is 0.95. The next 0.2 s bring the
  // hold to 2.1 s and finish the round.
  EXPECT_NEAR(slider(), 0.95f, 0.02f);
  h.stepSeconds(0.2f);
  EXPECT_EQ(g->RoundsPassed(), 1);
  EXPECT_EQ(slider(), 0) << "the bar empties for the second round";
  EXPECT_NE(g->targetIndex, first) << "another colour is named";
  EXPECT_EQ(g->text->text, ParentGate::ShownText(GameManager::Language(), g->targetIndex));
  h.stepSeconds(1.0f);
  EXPECT_EQ(slider(), 0) << "the finger still down from the first round charges nothing";
  // Lifts from the button first pressed; targetBtn() would by now return a different one.
  release(btn(first));
  h.stepFrames(1);
  EXPECT_TRUE(calls.empty());
  holdRound();
  h.stepFrames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"success", "closed"}));
  EXPECT_FALSE(gateObj) << "the gate is gone";
}

// Every kind of try that is not one finger held on the named colour fails:
// the bar empties, and the colours move.
TEST_F(ParentGateTest, AnyOtherPressOrAnEarlyReleaseFailsTheTry) {
  enum class Try { EarlyRelease, WrongButton, SecondFingerOnTheGate, SecondFingerOnTheButton, Backdrop };
  for (Try t : {Try::EarlyRelease, Try::WrongButton, Try::SecondFingerOnTheGate, Try::SecondFingerOnTheButton, Try::Backdrop}) {
    SCOPED_TRACE(static_cast<int>(t));
    ParentGate* g = show();
    std::vector<plat::Vec2> before;
    for (int i = 0; i < 3; ++i) before.push_back(centreOf(btn(i)));
    plat::SceneObject& target = targetBtn();
    // The next button round the ring of three is never the target: target 2 gives (2 + 1) % 3 = 0.
    plat::SceneObject& wrong = btn((g->targetIndex + 1) % 3);
    plat::SceneObject& dim = *gate()->object().find("Dim");
    switch (t) {
      case Try::EarlyRelease:
        press(target);
        h.stepSeconds(1.9f);
        release(target);
        break;
      case Try::WrongButton:
        press(wrong);
        h.stepSeconds(0.5f);
        release(wrong);
        break;
      case Try::SecondFingerOnTheGate:
      case Try::SecondFingerOnTheButton:
        press(target, 0);
        // The first finger is down for 1.0 + 1.5 = 2.5 s in all, longer than the press time, so
        // the round would pass if the second finger did not spoil it.
        h.stepSeconds(1.0f);
        press(t == Try::SecondFingerOnTheGate ? dim : target, 1);
        h.stepSeconds(1.5f);
        release(target, 0);
        plat::PointerInput::instance().touchUp(1, centreOf(dim));
        break;
      case Try::Backdrop:
        tap(dim);
        break;
    }
    h.stepFrames(2);
    EXPECT_EQ(slider(), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(g->RoundsPassed(), 0);
    std::vector<plat::Vec2> after;
    for (int i = 0; i < 3; ++i) after.push_back(centreOf(btn(i)));
    // Sorting by x drops which button stands where, so the comparison holds for any new order but
    // fails if a place itself has moved.
    std::sort(before.begin(), before.end(), [](auto a, auto b) { return a.x < b.x; });
    std::sort(after.begin(), after.end(), [](auto a, auto b) { return a.x < b.x; });
    EXPECT_EQ(before, after) << "the buttons keep their places, dealt out again";
    holdRound();
    holdRound();
    h.stepFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"success", "closed"})) << "an adult passes after a failed try";
    // The list belongs to the fixture and outlives each gate, so it is emptied before the next
    // kind of try.
    calls.clear();
  }
}

TEST_F(ParentGateTest, ThreeFailedTriesLockTheGateForTenSeconds) {
  ParentGate* g = show();
  for (int i = 0; i < 3; ++i) {
    // A tap on the backdrop counts as a failed try, which makes it the quickest way to reach
    // three.
    tap(*gate()->object().find("Dim"));
    h.stepFrames(1);
  }
  ASSERT_TRUE(g->IsLocked());
  EXPECT_EQ(g->text->text, ParentGate::LockedText(GameManager::Language()));
  world().time.timeScale = 0;  // the lock runs on real time, also while paused
  press(targetBtn());
  h.stepSeconds(ParentGate::PRESS_TIME + 0.5f);
  release(targetBtn());
  EXPECT_TRUE(calls.empty()) << "a locked gate ignores even the right hold";
  // These 240 frames are 8 s at 30 frames a second; with the 2.5 s hold above, that is 10.5 s,
  // just past the ten seconds of the lock.
  h.stepFrames(30 * 8);
  EXPECT_FALSE(g->IsLocked());
  EXPECT_EQ(g->text->text, ParentGate::ShownText(GameManager::Language(), g->targetIndex));
  // Game time has to run again before the rounds below, since the bar does not fill while it
  // stands still.
  world().time.timeScale = 1;
  holdRound();
  holdRound();
  h.stepFrames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"success", "closed"}));
}

TEST_F(ParentGateTest, PausedGameTimeStandsTheBarStill) {
  ParentGate* g = show();
  press(btn(g->targetIndex));
  h.stepSeconds(0.5f);
  const float held = slider();
  world().time.timeScale = 0;
  h.stepFrames(120);
  EXPECT_EQ(slider(), held);
  EXPECT_TRUE(calls.empty());
  world().time.timeScale = 1;
  // The finger was never lifted, so the hold goes on from where it stood: 0.5 s before the pause
  // and 1.6 s after it make 2.1 s, enough for the round.
  h.stepSeconds(1.6f);
  EXPECT_EQ(g->RoundsPassed(), 1);
}

TEST_F(ParentGateTest, TheCloseControlOnlyCloses) {
  show();
  plat::SceneObject* close = gate()->object().find("Panel/Close");
  ASSERT_NE(close, nullptr);
  tap(*close);
  // gate() can still be used here because a closed gate stays in the world until the frame is
  // stepped.
  gate()->Close();  // a second close in the same frame changes nothing
  h.stepFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(gateObj);
  EXPECT_EQ(ParentGate::Current(), nullptr);
}

}  // namespace
