/*
 * Shows the parent gate from its template and plays out presses on its three buttons: holding the
 * target for two seconds fills the bar, reports success and closes the gate. Both gate events go
 * into one list, so the tests check their order as well as their number. The gate destroys itself
 * on closing, so its object is reached through a reference that then turns empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/GameManager.h"
#include "modules/popup/ParentGate.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/modules/popup_keyed/PopupFixture.h"

using namespace Nuvra::Module::Core;
using Nuvra::Module::Popup::ParentGate;

namespace {

class ParentGateTest : public popuptest::AppUiTest {
 protected:
  std::vector<std::string> calls;
  plat::ObjectRef gateObj;

  // The callbacks are attached before the first frame is stepped, so no event can be missed.
  ParentGate* show() {
    auto t = plat::Resources::load<plat::Template>("ParentGate");
    EXPECT_TRUE(t);
    plat::SceneObject* o = plat::instantiate(*t);
    gateObj = o;
    auto* gate = o->get<ParentGate>();
    gate->onSuccess.add([this] { calls.push_back("success"); });
    gate->onClosed.add([this] { calls.push_back("closed"); });
    h.stepFrames(1);
    return gate;
  }
  // Null once the gate is gone. The btn and slider helpers go through it unchecked, so they may be
  // used only while a gate is open.
  ParentGate* gate() { return gateObj ? gateObj->get<ParentGate>() : nullptr; }
  plat::SceneObject& btn(int i) { return gate()->btns.at(i)->object(); }
  float slider() { return gate()->slider->value(); }
};

TEST_F(ParentGateTest, InstructionJoinsTheColouredNameInOrder) {
  EXPECT_EQ(ParentGate::InstructionText(ELanguage::English, 1),
            std::string("Press the ") + "<color=#" + "FF2841" + ">" + "Red" + "</color>" + " Button for\n" + "2" +
                " seconds to disable Kids Lock.");
  EXPECT_EQ(ParentGate::InstructionText(ELanguage::Korean, 2),
            "부모님 확인을 위해서\n<color=#6DAF1A>초록색</color> 버튼을 2초간 눌러주세요.");

  for (ELanguage lang : {ELanguage::Korean, ELanguage::English}) {
    GameManager::Instance()->SetLanguage(lang);
    ParentGate* g = show();
    EXPECT_GE(g->targetIndex, 0);
    EXPECT_LT(g->targetIndex, 3);
    // The expected text is built from the target this gate picked, as the test relies only on its
    // range.
    EXPECT_EQ(g->text->text, ParentGate::InstructionText(lang, g->targetIndex));
    EXPECT_EQ(slider(), 0);
  }
}

TEST_F(ParentGateTest, HoldingTheTargetForTwoSecondsPassesThenCloses) {
  ParentGate* g = show();
  press(btn(g->targetIndex));
  EXPECT_EQ(btn(g->targetIndex).localScale().x, 1.2f);
  h.stepSeconds(1.9f);
  // 1.9 of 2 seconds is 95 percent; the tolerance absorbs the rounding to whole frames.
  EXPECT_NEAR(slider(), 0.95f, 0.02f);
  EXPECT_TRUE(calls.empty());
  h.stepSeconds(0.1f);
  h.stepFrames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"success", "closed"}));
  EXPECT_FALSE(gateObj) << "the gate is gone";
}

TEST_F(ParentGateTest, ReleasingEarlyEmptiesTheBarAndTheNextHoldStartsFromZero) {
  ParentGate* g = show();
  const int target = g->targetIndex;
  press(btn(target));
  h.stepSeconds(1.9f);
  release(btn(target));
  EXPECT_EQ(slider(), 0);
  EXPECT_EQ(btn(target).localScale().x, 1.0f);
  h.stepFrames(10);
  EXPECT_EQ(slider(), 0) << "no charge runs after the release";
  EXPECT_EQ(g->targetIndex, target) << "the colour stays until shown again";

  press(btn(target));
  h.stepSeconds(1.0f);
  // Half the bar after one second shows that the 1.9 seconds held before were dropped; had they
  // counted, the gate would have passed by now.
  EXPECT_NEAR(slider(), 0.5f, 0.02f);
  h.stepSeconds(1.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"success", "closed"}));
}

TEST_F(ParentGateTest, OnlyOneButtonCountsAndWrongButtonsOnlyGrow) {
  ParentGate* g = show();
  const int target = g->targetIndex;
  // The next index modulo 3 is a different button whichever one is the target.
  const int wrong = (target + 1) % 3;
  press(btn(wrong), 0);
  EXPECT_EQ(btn(wrong).localScale().x, 1.2f);
  press(btn(target), 1);  // a second finger while the wrong one is held
  EXPECT_EQ(btn(target).localScale().x, 1.0f) << "the second press is ignored";
  h.stepSeconds(0.5f);
  EXPECT_EQ(slider(), 0);
  release(btn(target), 1);
  // The gate belongs to the finger that pressed first, so only lifting that one lets the target
  // start charging.
  press(btn(target), 1);  // lifting the ignored finger does not free the gate
  h.stepSeconds(0.5f);
  EXPECT_EQ(slider(), 0);
  release(btn(target), 1);

  release(btn(wrong), 0);
  EXPECT_EQ(btn(wrong).localScale().x, 1.0f);
  press(btn(target), 0);
  h.stepSeconds(0.5f);
  EXPECT_GT(slider(), 0.2f) << "after the wrong button is released the target charges";
  EXPECT_TRUE(calls.empty());
}

TEST_F(ParentGateTest, PausedGameTimeStandsTheBarStill) {
  ParentGate* g = show();
  press(btn(g->targetIndex));
  h.stepSeconds(0.5f);
  const float held = slider();
  world().time.timeScale = 0;
  // The button stays pressed through these frames, so a bar running on real time would go on
  // filling.
  h.stepFrames(120);
  EXPECT_EQ(slider(), held);
  EXPECT_TRUE(calls.empty());
  world().time.timeScale = 1;
  // 0.5 seconds before the pause and 1.6 after it make 2.1, so the charge goes on from where it
  // stood.
  h.stepSeconds(1.6f);
  EXPECT_EQ(calls, (std::vector<std::string>{"success", "closed"}));
}

TEST_F(ParentGateTest, TheCloseControlOnlyCloses) {
  show();
  plat::SceneObject* close = gate()->object().find("Panel/Close");
  ASSERT_NE(close, nullptr);
  tap(*close);
  // The tap has already closed the gate, but its object is still there until the frame ends, so
  // this call must not report closed twice.
  gate()->Close();  // a second close in the same frame changes nothing
  h.stepFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(gateObj);
}

}  // namespace
