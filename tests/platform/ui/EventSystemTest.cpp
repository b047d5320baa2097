/*
 * Exercises pointer dispatch for UI canvases: which element a screen point hits, which handlers
 * hear of it, and what is remembered per pointer id. The tests feed raw pixel positions straight
 * into the event system, with no frames stepped between calls. Recording components append to a
 * log owned by the fixture, and each test compares that log, or the hit element's name, with the
 * expected result. The output is 1920 x 1080, so (960, 540) is the centre, where elements at
 * position {0, 0} sit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/SortingLayers.h"
#include "platform/ui/UIGroup.h"
#include "tests/platform/ui/UiFixture.h"

using namespace plat;

namespace {

// Components are created by type through add<>(), so they reach the running fixture's log through
// this pointer. It is dereferenced without a check, so a Recorder may only receive events while a
// UIEvents object is alive.
std::vector<std::string>* gLog = nullptr;

// Writes every event it receives as "<event> <object>".
class Recorder : public Component,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler {
 public:
  void onPointerEnter(const UIPointerEvent&) override { note("enter"); }
  void onPointerExit(const UIPointerEvent&) override { note("exit"); }
  void onPointerDown(const UIPointerEvent&) override { note("down"); }
  void onPointerUp(const UIPointerEvent&) override { note("up"); }
  void onPointerClick(const UIPointerEvent&) override { note("click"); }

 private:
  void note(const char* what) { gLog->push_back(std::string(what) + " " + object().name()); }
};

}  // namespace

class UIEvents : public uitest::UiTest {
 protected:
  UIEvents() { gLog = &log; }
  ~UIEvents() override { gLog = nullptr; }
  // The Recorder sits on the same object as the image, so the logged name is that of the element
  // which received the event.
  Image* recorded(SceneObject& parent, const char* name, Vec2 pos, Vec2 size) {
    Image* img = image(parent, name, pos, size);
    img->object().add<Recorder>();
    return img;
  }
  // Emptying the log on each read means an expectation covers only the events since the previous
  // take().
  std::vector<std::string> take() {
    auto out = log;
    log.clear();
    return out;
  }
  std::vector<std::string> log;
};

TEST_F(UIEvents, TopElementIsTheFrontMostThatCatchesPointers) {
  Canvas* back = overlayCanvas("Back", 0);
  Canvas* front = overlayCanvas("Front", 5);
  image(front->object(), "FrontPanel", {0, 0}, {100, 100});
  image(back->object(), "BackPanel", {0, 0}, {400, 400});
  // BackPanel spans x 760 to 1160 and y 340 to 740; this one spans x 1060 to 1160 and y 490 to
  // 590. The point (1110, 540) therefore lies in both, while (1080, 660) lies only in BackPanel.
  Image* later = image(back->object(), "LaterSibling", {150, 0}, {100, 100});

  EXPECT_EQ(events.topElementAt({960, 540})->name(), "FrontPanel");  // higher sorting order
  EXPECT_EQ(events.topElementAt({960 + 150, 540})->name(), "LaterSibling");  // drawn later
  EXPECT_EQ(events.topElementAt({960 + 120, 540 + 120})->name(), "BackPanel");
  EXPECT_EQ(events.topElementAt({10, 10}), nullptr);

  // The layer list is static and outlives this test, so it is reset below. Back has order 0
  // against Front's 5 here, so only the layer can put it in front.
  SortingLayers::set({"Default", "WorldUI", "Popup"});
  back->setSortingLayer("Popup");  // a later layer beats any order on an earlier one
  EXPECT_EQ(events.topElementAt({960, 540})->name(), "BackPanel");
  back->setSortingLayer("Default");
  SortingLayers::resetForTests();

  later->raycastTarget = false;  // set not to catch pointers
  EXPECT_EQ(events.topElementAt({960 + 150, 540})->name(), "BackPanel");
  // The group sits on the canvas object, yet it takes FrontPanel below it out of the hit test, so
  // the point falls through to the other canvas.
  front->object().add<UIGroup>()->blocksRaycasts = false;
  EXPECT_EQ(events.topElementAt({960, 540})->name(), "BackPanel");
  front->object().setActive(false);
  // With Front inactive, a negative order must not stop the remaining canvas from being hit.
  back->sortingOrder = -1;
  EXPECT_EQ(events.topElementAt({960, 540})->name(), "BackPanel");
}

TEST_F(UIEvents, OverlayIsInFrontOfCameraCanvases) {
  auto* camObj = world().createObject("Main Camera");
  camObj->tag = "MainCamera";
  camObj->add<Camera>();
  auto* camCanvasObj = world().createObject("CamCanvas");
  camCanvasObj->add<UIRect>();
  auto* camCanvas = camCanvasObj->add<Canvas>();
  // The render mode is left at its default here. Order 100 against the overlay's 0 shows that the
  // kind of canvas is compared before the sorting order.
  camCanvas->sortingOrder = 100;
  image(*camCanvasObj, "CameraPanel", {0, 0}, {300, 300});
  EXPECT_EQ(events.topElementAt({960, 540})->name(), "CameraPanel");
  Canvas* overlay = overlayCanvas("Overlay", 0);
  image(overlay->object(), "OverlayPanel", {0, 0}, {100, 100});
  EXPECT_EQ(events.topElementAt({960, 540})->name(), "OverlayPanel");
}

TEST_F(UIEvents, PressReleaseAndClickGoToTheElementAndItsAncestors) {
  Canvas* c = overlayCanvas();
  Image* button = recorded(c->object(), "Button", {0, 0}, {200, 200});
  auto* label = world().createObject("Label", &button->object());
  label->add<UIRect>()->setFixed({0.5f, 0.5f}, {50, 50});
  label->add<Image>();  // catches the pointer; the button above receives

  // A touch: enters at its down, leaves after its up.
  events.pointerDown(3, {960, 540});
  // Down and up at one point give a click after the up, and the exit comes last because a lifted
  // finger no longer hovers.
  events.pointerUp(3, {960, 540});
  EXPECT_EQ(take(), (std::vector<std::string>{"enter Button", "down Button", "up Button", "click Button", "exit Button"}));

  // Pressed, dragged off and released outside: exit while down, up without click.
  events.pointerDown(3, {960, 540});
  events.pointerMove(3, {100, 100});
  events.pointerUp(3, {100, 100});
  EXPECT_EQ(take(), (std::vector<std::string>{"enter Button", "down Button", "exit Button", "up Button"}));

  // The mouse cursor hovers: enter and exit follow its moves.
  events.pointerMove(-1, {960, 540});
  // The label spans x 935 to 985 and the button 860 to 1060, so x = 1000 leaves the label but not
  // the button. No exit and enter may be logged for the button when only the child under the
  // cursor changes.
  events.pointerMove(-1, {960 + 40, 540});
  events.pointerMove(-1, {100, 100});
  EXPECT_EQ(take(), (std::vector<std::string>{"enter Button", "exit Button"}));
}

TEST_F(UIEvents, HandlersMayDestroyTheirElementMidEvent) {
  Canvas* c = overlayCanvas();
  Image* img = recorded(c->object(), "Doomed", {0, 0}, {200, 200});
  // Destroys its own object, and so itself, while the event is still being delivered. The
  // dispatcher must not touch the element afterwards: the later up finds no receiver, so neither
  // an up, a click nor an exit is logged.
  struct Killer : Component, PointerDownHandler {
    void onPointerDown(const UIPointerEvent&) override { world().destroyImmediate(&object()); }
  };
  img->object().add<Killer>();
  events.pointerDown(0, {960, 540});
  events.pointerUp(0, {960, 540});
  EXPECT_EQ(take(), (std::vector<std::string>{"enter Doomed", "down Doomed"}));
}

TEST_F(UIEvents, OverUIIsAnsweredPerPointerId) {
  Canvas* c = overlayCanvas();
  Image* panel = image(c->object(), "Panel", {0, 0}, {200, 200});
  events.pointerDown(0, {960, 540});  // a finger on the panel
  // Two pointers are live at once, so an answer kept for the latest pointer alone would fail one
  // of the next two checks.
  events.pointerMove(-1, {100, 100});  // the mouse cursor elsewhere
  EXPECT_TRUE(events.isPointerOverUI(0));
  EXPECT_FALSE(events.isPointerOverUI(-1));
  EXPECT_FALSE(events.isPointerOverUI(7));  // never seen

  events.pointerUp(0, {960, 540});
  EXPECT_TRUE(events.isPointerOverUI(0));  // released over the panel: the release must not reach the world
  panel->object().setActive(false);
  EXPECT_FALSE(events.isPointerOverUI(0));  // checked against the present layout

  // Delivery switched off: pointers are still tracked.
  panel->object().setActive(true);
  events.enabled = false;
  // Id -2 is first seen while delivery is off, so a true answer can only come from tracking done
  // during this call.
  events.pointerDown(-2, {960, 540});
  EXPECT_TRUE(events.isPointerOverUI(-2));
}

TEST_F(UIEvents, NestedCanvasWithItsOwnSortingDrawsAndCatchesOnItsOwn) {
  Canvas* outer = overlayCanvas("Outer", 0);
  auto* innerObj = world().createObject("Inner", &outer->object());
  innerObj->add<UIRect>()->setStretch();
  auto* inner = innerObj->add<Canvas>();
  image(*innerObj, "InnerPanel", {0, 0}, {100, 100});
  image(outer->object(), "OuterPanel", {0, 0}, {100, 100});  // later in the hierarchy
  // Without overrideSorting the nested canvas counts as part of Outer, and the later sibling wins
  // where the two panels coincide.
  EXPECT_EQ(events.topElementAt({960, 540})->name(), "OuterPanel");  // one canvas: hierarchy order

  inner->overrideSorting = true;
  inner->sortingOrder = 1;
  EXPECT_EQ(events.topElementAt({960, 540})->name(), "InnerPanel");
  DrawList outerItems, innerItems;
  outer->draw(outerItems);
  inner->draw(innerItems);
  // Each canvas must emit only its own panel. If Outer still included InnerPanel, it would be
  // drawn twice and this size would be 2.
  ASSERT_EQ(outerItems.size(), 1u);
  ASSERT_EQ(innerItems.size(), 1u);
  EXPECT_EQ(innerItems.entries()[0].item.sortingOrder, 1);
}
