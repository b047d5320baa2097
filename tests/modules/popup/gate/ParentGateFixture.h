#pragma once
// The parent gate's template shown in the app's UI world, with the helpers
// the gate's tests share.
#include <string>
#include <vector>

#include "modules/popup/gate/ParentGate.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/Slider.h"
#include "tests/modules/popup/PopupFixture.h"

namespace popuptest {

using Nuvra::Module::Popup::ParentGate;

class ParentGateTest : public popuptest::AppUiTest {
 protected:
  std::vector<std::string> calls;
  plat::ObjectRef gateObj;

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
  ParentGate* gate() { return gateObj ? gateObj->get<ParentGate>() : nullptr; }
  plat::SceneObject& btn(int i) { return gate()->btns.at(i)->object(); }
  plat::SceneObject& targetBtn() { return btn(gate()->targetIndex); }
  float slider() { return gate()->slider->value(); }
  // One round as an adult plays it: press the named colour, hold, lift.
  void holdRound(float seconds = ParentGate::PRESS_TIME + 0.1f) {
    const plat::Vec2 at = centreOf(targetBtn());  // the gate may be gone by the lift
    plat::PointerInput::instance().touchDown(0, at);
    h.stepSeconds(seconds);
    plat::PointerInput::instance().touchUp(0, at);
    h.stepFrames(1);  // the shuffled buttons are laid out before the next press
  }
};

}  // namespace popuptest
