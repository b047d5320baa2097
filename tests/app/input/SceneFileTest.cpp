/*
 * Loads one authored scene from text and drives it with taps and a back press, showing that field
 * values, object references and event wiring reach the live components. The fixture registers the
 * render, UI, physics and input types first, because the text names its components by type string.
 * Loading then runs in three steps: parse, build inactive, activate. The test keeps pointers to
 * the objects it found by name and checks their state after each input.
 */
#include <gtest/gtest.h>

#include "app/core/GameManager.h"
#include "app/input/BackKey.h"
#include "app/input/CustomUIButton.h"
#include "app/input/DragController.h"
#include "app/input/DragItem.h"
#include "app/input/InputTypes.h"
#include "app/input/UserInput.h"
#include "app/input/UserInput_Continuous.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiTypes.h"
#include "tests/app/input/InputFixture.h"

using namespace Nuvra::Module::Core;

namespace {

class InputSceneFile : public inputtest::InputTest {
 protected:
  InputSceneFile() {
    plat::registerRenderTypes(plat::types());
    plat::registerUiTypes(plat::types());
    plat::registerPhysicsTypes(plat::types());
    RegisterInputTypes(plat::types());
    RegisterInputTypes(plat::types());  // again: replaces, never refuses
  }
  // The same description goes to both steps: the first creates the roots switched off, the second
  // turns them on, so no component starts while the tree is still being made.
  std::vector<plat::SceneObject*> build(const char* text) {
    plat::SceneDesc desc = plat::parseSceneText(text, "input.scene.json");
    auto roots = plat::buildInactive(world(), desc);
    plat::activateBuilt(desc, roots);
    return roots;
  }
};

TEST_F(InputSceneFile, AuthoredInputsButtonsItemsAndBackKeysLoadAndRunTheirWiring) {
  // Door's box is 2 x 8 around (0, 3), so it spans x -1 to 1 and y -1 to 7 and covers the world
  // origin too. The last tap below depends on that overlap.
  build(R"({"objects": [
    {"name": "Door", "position": [0, 3], "components": [
      {"type": "BoxCollider", "fields": {"size": [2, 8]}},
      {"type": "UserInput", "fields": {"isBlock": true,
        "onPressed": [{"target": "Lamp", "method": "SetActive", "arg": false}]}}]},
    {"name": "Drum", "position": [5, 0], "components": [
      {"type": "BoxCollider"},
      {"type": "UserInput_Continuous", "fields": {"actionTime": 1.0, "_enableTime": 0.25, "isBlock": true}}]},
    {"name": "Apple", "position": [-5, 0], "components": [
      {"type": "BoxCollider"},
      {"type": "DragItem", "fields": {"changeSprite": true, "dragOrder": 7,
        "dragTransformData": {"rotation": [0, 0, 15], "scale": [1.2, 1.2, 1]}}}]},
    {"name": "Game", "components": [
      {"type": "DragController", "fields": {"draggableItems": ["Apple"]}}]},
    {"name": "Lamp"},
    {"name": "Canvas", "components": [
      {"type": "UIRect"}, {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}}],
     "children": [
      {"name": "Close", "components": [
        {"type": "UIRect", "fields": {"sizeDelta": [200, 100]}},
        {"type": "Image"},
        {"type": "CustomUIButton", "fields": {"scaleTarget": "Canvas/Close", "once": true, "activeSize": 0.5,
          "pressAllowElapsedMilliSec": 250,
          "onComplete": [{"target": "Canvas/Close", "method": "SetActive", "arg": false}]}},
        {"type": "BackKey", "fields": {"action": [{"target": "Lamp", "method": "SetActive", "arg": true}]}}]}]}
  ]})");
  // Taken while the lamp is still on, and kept, because the next tap switches the object off.
  plat::SceneObject* lamp = world().findObject("Lamp");
  tap({0, 3, 0});
  EXPECT_FALSE(lamp->activeSelf());

  auto* drum = world().findObject("Drum")->get<UserInput_Continuous>();
  // 0.75 is what remains of actionTime 1.0 after _enableTime 0.25.
  EXPECT_FLOAT_EQ(drum->disableTime(), 0.75f);
  auto* apple = world().findObject("Apple")->get<DragItem>();
  EXPECT_TRUE(apple->changeSprite);
  EXPECT_EQ(apple->dragOrder, 7);
  EXPECT_FLOAT_EQ(apple->dragTransformData.rotation.z, 15);
  // The scene lists the draggable item by object name; the controller is asked with the item's
  // click range, so the name must have been resolved to the item.
  EXPECT_TRUE(world().findObject("Game")->get<DragController>()->IsDraggable(apple->ClickRange()));

  plat::SceneObject* close = world().findObject("Canvas")->find("Close");
  auto* button = close->get<CustomUIButton>();
  EXPECT_EQ(button->OriginTargetSize(), (plat::Vec2{200, 100}));
  EXPECT_EQ(button->pressAllowElapsedMilliSec, 250);
  h.stepFrames(1);
  in().pressBack();  // the button's screen is on: its back key lights the lamp
  h.stepFrames(1);
  EXPECT_TRUE(lamp->activeSelf());
  // Door lies under this point as well. Had the tap gone through, Door would have switched the
  // lamp off again, so a lamp that is still lit proves the UI kept the tap.
  tap({0, 0, 0});  // on the close button: the UI takes it, the world behind sees nothing
  EXPECT_FALSE(close->activeSelf());
  EXPECT_TRUE(lamp->activeSelf());
}

}  // namespace
