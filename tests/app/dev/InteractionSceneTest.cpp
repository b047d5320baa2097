// The interaction dev scene loads from the content and plays itself through
// the pointer source when nobody touches it.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/dev/DevTypes.h"
#include "app/effects/EffectTypes.h"
#include "app/dev/InteractionDev.h"
#include "app/effects/NuvraEffect.h"
#include "app/effects/SmoothSlider.h"
#include "app/input/DragController.h"
#include "modules/popup/lobby/Lobby.h"
#include "modules/popup/gate/ParentGate.h"
#include "modules/popup/keyed/Popup.h"
#include "platform/clip/ClipTypes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Slider.h"
#include "tests/modules/popup/PopupFixture.h"

using namespace Nuvra::Module::Core;

namespace {

// The effects and the lobby keep static state, so both are reset before and after each case. All
// component types are registered before a scene is loaded.
class InteractionSceneTest : public popuptest::AppUiTest {
 protected:
  InteractionSceneTest() {
    plat::registerPhysicsTypes(plat::types());
    plat::registerClipTypes(plat::types());
    Nuvra::RegisterEffectTypes(plat::types());
    Bramblecove::RegisterDevTypes(plat::types());
    Nuvra::NuvraEffect::ResetForTests();
    Nuvra::Module::Popup::Lobby::ResetForTests();
  }
  // This body runs before the base class is torn down, so the resets happen while the world still
  // exists.
  ~InteractionSceneTest() override {
    Nuvra::NuvraEffect::ResetForTests();
    Nuvra::Module::Popup::Lobby::ResetForTests();
  }
  plat::SceneLoader loader{world()};
};

TEST_F(InteractionSceneTest, NobodyTouchingItTheScenePlaysEveryPieceInTurn) {
  loader.loadNow("dev/Interaction");
  auto* dev = world().findComponent<Bramblecove::InteractionDev>();
  ASSERT_NE(dev, nullptr);
  // The sign, popup and gate come and go during the play, so they are counted on the frames where
  // they exist. Looking only at the end would find none of them.
  int popupFrames = 0, gateFrames = 0, signFrames = 0;
  float gateBar = 0;
  ASSERT_TRUE(h.stepUntil(
      [&] {
        // The comparison adds 1 on a frame where a popup is found and 0 on any other.
        popupFrames += world().findComponent<Nuvra::Module::Popup::Popup>() != nullptr;
        signFrames += world().findComponent<Sign>() != nullptr;
        if (auto* g = world().findComponent<Nuvra::Module::Popup::ParentGate>()) {
          ++gateFrames;
          // Keeps the highest value seen, because the gate and its slider are gone by the time the
          // bar is checked.
          gateBar = std::max(gateBar, g->slider->value());
        }
        return dev->SelfPlayDone();
      },
      30 * 60));
  // All items start at x = -6, as the next case shows, and must end within 0.2 of 3.5.
  for (auto& item : dev->drag->draggableItems) EXPECT_NEAR(item->object().position().x, 3.5f, 0.2f) << item->object().name();
  EXPECT_FLOAT_EQ(dev->bar->Value(), 1) << "three drops fill the bar";
  EXPECT_GT(signFrames, 0);
  EXPECT_GT(popupFrames, 0);
  EXPECT_GT(gateFrames, 0);
  EXPECT_GT(gateBar, 0.5f) << "the gate's bar filled while its colour was held";
  // Gives objects that were closed on the last step time to leave the world before they are looked
  // for.
  h.stepFrames(2);
  EXPECT_EQ(world().findComponent<Nuvra::Module::Popup::Popup>(), nullptr) << "the popup was answered";
  EXPECT_EQ(world().findComponent<Nuvra::Module::Popup::ParentGate>(), nullptr) << "the gate was closed";
  EXPECT_FALSE(GameManager::IsPause());
}

TEST_F(InteractionSceneTest, ARealTouchStopsTheSelfPlay) {
  loader.loadNow("dev/Interaction");
  auto* dev = world().findComponent<Bramblecove::InteractionDev>();
  ASSERT_NE(dev, nullptr);
  h.stepSeconds(0.5f);
  // The touch comes half a second in, before any item has been dragged, so the items must still
  // stand at their starting x at the end.
  plat::PointerInput::instance().touchDown(0, {5, 5});
  plat::PointerInput::instance().touchUp(0, {5, 5});
  // Six more seconds would give the self-play time to move something if it were still running. A
  // stopped play is neither playing nor done.
  h.stepSeconds(6);
  EXPECT_FALSE(dev->SelfPlaying());
  EXPECT_FALSE(dev->SelfPlayDone());
  for (auto& item : dev->drag->draggableItems) EXPECT_EQ(item->object().position().x, -6.0f);
}

}  // namespace
