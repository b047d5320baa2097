/*
 * Checks sliders, toggles, buttons and alpha fades by sending them pointer events or direct calls
 * and reading back their state and callbacks. Each test puts a widget on a 200 x 100 image centred
 * at {960, 540}, so the pointer positions used in the tests are offsets from that point. Events go
 * straight into the fixture's event system, except in one test, where a link carries them there
 * from the shared pointer source. Listeners record what is announced, so a test can tell a changed
 * value from a repeated one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/input/PointerInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIInputLink.h"
#include "platform/ui/UITweens.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIGroup.h"
#include "tests/platform/ui/UiFixture.h"

using namespace plat;

// GoogleTest builds a new fixture for each test, so the canvas and the widgets on it do not carry
// over to the next one.
class Widgets : public uitest::UiTest {
 protected:
  Canvas* canvas = overlayCanvas();
  // A 200 x 100 element at the screen's centre, pressed and released there.
  template <class W>
  W* widget(const char* name) {
    // With the centre at {960, 540} the element covers x from 860 to 1060 and y from 490 to 590;
    // the positions pressed further down rely on these edges.
    Image* img = image(canvas->object(), name, {0, 0}, {200, 100});
    return img->object().add<W>();
  }
  void tap(Vec2 at = {960, 540}, int id = 0) {
    events.pointerDown(id, at);
    events.pointerUp(id, at);
  }
};

TEST_F(Widgets, SliderKeepsItsValueInsideTheRange) {
  auto* s = widget<Slider>("Slider");
  std::vector<float> seen;
  s->onValueChanged.add([&](float v) { seen.push_back(v); });
  struct Step {
    float set, want;
  };
  // The steps run in order on one slider: in range, below, above, the same value again, and NaN,
  // which has to end at the minimum rather than stay in the value.
  const Step steps[] = {{0.25f, 0.25f}, {-5, 0}, {2, 1}, {1, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Step& st : steps) {
    s->setValue(st.set);
    EXPECT_FLOAT_EQ(s->value(), st.want) << st.set;
  }
  // Five calls give four entries, because setting 1 when the value is already 1 is silent.
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0, 1, 0}));  // only changes are announced

  s->setRange(10, 2);  // reversed: put in order, value pulled in
  EXPECT_FLOAT_EQ(s->minValue(), 2);
  EXPECT_FLOAT_EQ(s->maxValue(), 10);
  EXPECT_FLOAT_EQ(s->value(), 2);
  s->wholeNumbers = true;
  s->setValue(6.6f);
  EXPECT_FLOAT_EQ(s->value(), 7);
  // The share is measured from the minimum: (7 - 2) / (10 - 2) = 5 / 8.
  EXPECT_FLOAT_EQ(s->normalizedValue(), 5.0f / 8);
}

TEST_F(Widgets, SliderFollowsAPressAndShowsItsFill) {
  auto* s = widget<Slider>("Slider");
  auto* fill = world().createObject("Fill", &s->object());
  fill->add<UIRect>()->setStretch();
  s->fillRect = fill;
  canvas->refresh();
  // x = 1010 is 150 from the left edge at 860, and 150 / 200 = 0.75.
  events.pointerDown(0, {960 + 50, 540});  // three quarters along
  EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
  events.pointerMove(0, {2000, 540});  // dragged past the end
  EXPECT_FLOAT_EQ(s->value(), 1);
  events.pointerUp(0, {2000, 540});
  // A value set from code has to move the fill as well, not only one set by dragging.
  s->setValue(0.5f);
  EXPECT_FLOAT_EQ(fill->get<UIRect>()->anchorMax().x, 0.5f);

  s->interactable = false;
  // x = 860 is the left edge, where a working slider would drop to about 0, so a value still at
  // 0.5 shows the press was ignored.
  events.pointerDown(1, {960 - 100, 540});
  EXPECT_FLOAT_EQ(s->value(), 0.5f);
}

TEST_F(Widgets, ToggleFlipsOnClickAndAnnouncesChangesOnly) {
  auto* t = widget<Toggle>("Toggle");
  auto* check = world().createObject("Check", &t->object());
  t->graphic = check;
  // Gives the test a known start; the check mark has to follow the value even when no listener is
  // told.
  t->setIsOnWithoutNotify(false);
  EXPECT_FALSE(check->activeSelf());
  std::vector<bool> seen;
  t->onValueChanged.add([&](bool on) { seen.push_back(on); });

  tap();
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(check->activeSelf());
  t->setIsOn(true);  // same value: nothing
  // This tap turns the toggle off again; the next one comes after interactable is cleared and must
  // add nothing to the list.
  tap();
  t->interactable = false;
  tap();
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(Widgets, ButtonClicksOnlyWhenInteractable) {
  auto* b = widget<Button>("Button");
  int clicks = 0;
  b->onClick.add([&] { ++clicks; });
  tap();
  EXPECT_EQ(clicks, 1);

  b->interactable = false;
  tap();
  EXPECT_EQ(clicks, 1);

  b->interactable = true;
  auto* group = canvas->object().add<UIGroup>();
  group->interactable = false;  // a group above switches its widgets off
  tap();
  EXPECT_EQ(clicks, 1);
  // Switched back on so that the checks below can fail only for their own reason.
  group->interactable = true;

  tap({960, 540}, -2);  // the second mouse button does not click
  EXPECT_EQ(clicks, 1);

  // Pressed on the button, released elsewhere: no click.
  events.pointerDown(0, {960, 540});
  events.pointerUp(0, {100, 100});
  EXPECT_EQ(clicks, 1);
  // A press that ended elsewhere must not leave the button stuck: the next full tap counts again.
  tap();
  EXPECT_EQ(clicks, 2);
}

TEST_F(Widgets, ButtonsWorkThroughThePointerSourceWhileGameInputIsOff) {
  auto* b = widget<Button>("Button");
  int clicks = 0, gamePresses = 0;
  b->onClick.add([&] { ++clicks; });
  // The pointer source is one shared instance, so it is reset before and after the test to keep
  // its state from leaking between tests.
  PointerInput::resetForTests();
  PointerInput& input = PointerInput::instance();
  UIInputLink link(events, input);
  bool overUiAtPress = false;
  input.pressed.add([&](const PointerPtr& p) {
    ++gamePresses;
    overUiAtPress = events.isPointerOverUI(UIInputLink::uiPointerId(*p));
  });

  input.press(PointerKind::MouseButton, 0, {960, 540});
  EXPECT_TRUE(overUiAtPress);  // the UI saw the press before the game's listener
  input.release(PointerKind::MouseButton, 0, {960, 540});
  EXPECT_EQ(clicks, 1);

  input.setEnabled(false);  // the game's pause switches its touch input off
  input.touchDown(4, {960, 540});
  input.touchUp(4, {960, 540});
  // The touch still clicks the button although the source is disabled, while the game's listener
  // stays at its one earlier press.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(gamePresses, 1);
  PointerInput::resetForTests();
}

TEST_F(Widgets, ImagesTextsAndGroupsFadeByTween) {
  TweenSystem tweens(world());
  Image* img = image(canvas->object(), "Img", {0, 0}, {10, 10});
  img->color = {1, 0, 0, 1};
  auto* txt = img->object().add<Text>();
  auto* group = canvas->object().add<UIGroup>();
  fade(img, 0, 1);
  fade(txt, 0.5f, 1);
  fade(group, 0.25f, 1);
  // Steps past the fades' length of 1, so the values checked below are the end values.
  h.stepSeconds(1.1f);
  EXPECT_NEAR(img->getAlpha(), 0, 1e-4f);
  EXPECT_EQ(img->color.r, 1);  // only the alpha moves
  EXPECT_NEAR(txt->getAlpha(), 0.5f, 1e-4f);
  EXPECT_NEAR(group->getAlpha(), 0.25f, 1e-4f);
}
