/*
 * Takes a UI scene from authored JSON text to a working click. The text is parsed into a
 * description, built into inactive objects and then activated, after which the test reads back
 * field values and presses the button through the event system. The button's onClick list names
 * its targets by path, component and method, so the effect on a toggle and a slider shows that the
 * wiring was resolved. A second, faulty text checks that parsing rejects unknown fields.
 */
#include <gtest/gtest.h>

#include "platform/render/RenderTypes.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTypes.h"
#include "tests/platform/ui/UiFixture.h"

using namespace plat;

class UISceneFile : public uitest::UiTest {};

TEST_F(UISceneFile, AuthoredUiLoadsAndItsWiredCallsRun) {
  // The scene refers to components by type name, so both sets of types are registered before
  // anything is parsed.
  registerRenderTypes(types());
  registerUiTypes(types());
  const char* text = R"({
    "objects": [{
      "name": "Canvas",
      "components": [
        {"type": "UIRect"},
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 3,
                                       "referenceResolution": [1280, 720], "matchWidthOrHeight": 0}}],
      "children": [
        {"name": "Ok", "components": [
          {"type": "UIRect", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 100]}},
          {"type": "Image", "fields": {"color": "#20A0FF"}},
          {"type": "Button", "fields": {"onClick": [
            {"target": "Canvas/Agree", "component": "Toggle", "method": "SetIsOn", "arg": true},
            {"target": "Canvas/Bar", "component": "Slider", "method": "SetValue", "arg": 2.5}]}}]},
        {"name": "Agree", "components": [
          {"type": "Toggle", "fields": {"isOn": false}}]},
        {"name": "Bar", "components": [
          {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 40]}},
          {"type": "Slider", "fields": {"minValue": 0, "maxValue": 5, "value": 9}}]},
        {"name": "Title", "components": [
          {"type": "UIRect"},
          {"type": "Text", "fields": {"text": "<color=#FF0000>안녕</color>", "fontSize": 48, "alignment": "MiddleCenter", "raycastTarget": false}}]}
      ]
    }]
  })";
  SceneDesc desc = parseSceneText(text, "ui.scene.json");
  // Building and activating are separate steps. The button names Agree and Bar, which come after
  // it in the text, and by activation all of these objects exist.
  auto roots = buildInactive(world(), desc);
  activateBuilt(desc, roots);
  SceneObject* canvasObj = roots.at(0);
  auto* canvas = canvasObj->get<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder, 3);
  auto* slider = canvasObj->find("Bar")->get<Slider>();
  // The text gives 9 with a range of 0 to 5, so the slider holds 5.
  EXPECT_FLOAT_EQ(slider->value(), 5);  // the authored value is kept inside the range
  EXPECT_EQ(canvasObj->find("Title")->get<Text>()->alignment, TextAnchor::MiddleCenter);

  canvas->refresh();
  EXPECT_NEAR(canvas->pixelScale(), 1.5f, 1e-5f);  // 1920 wide over a 1280 reference, width matched
  // Ok is 200 x 100 units around the centre, or 300 x 150 pixels at scale 1.5. Down and up at the
  // same point make a click, which runs both wired calls: the toggle goes from false to true and
  // the slider from 5 to 2.5.
  events.pointerDown(0, {960, 540});
  events.pointerUp(0, {960, 540});
  EXPECT_TRUE(canvasObj->find("Agree")->get<Toggle>()->isOn());
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);

  // A misspelt field is refused with the file, object and field named.
  const char* bad = R"({"objects": [{"name": "C", "components": [{"type": "Canvas", "fields": {"renderMod": 1}}]}]})";
  try {
    parseSceneText(bad, "bad.scene.json");
    // Reached only if parsing did not throw. ADD_FAILURE records the failure without throwing, so
    // the handler below is not entered.
    ADD_FAILURE() << "accepted an unknown field";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("renderMod"), std::string::npos) << e.what();
  }
}
