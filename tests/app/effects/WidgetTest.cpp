/*
 * Drives a progress bar, an exit button with its quit popup, and a column of icon slots through
 * stepped frames. The three fixtures share the bar fixture as their base. The exit button tests
 * write a small game and a lobby to a temporary folder and load them with the scene loader, while
 * the slot tests build their canvas by hand. Charges and slot moves run over time, so the tests
 * look at the state both during and after them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/GameManager.h"
#include "app/util/VisualBounds.h"
#include "app/effects/ExitGameButton.h"
#include "app/effects/IconSlot.h"
#include "app/effects/SideIconSlots.h"
#include "app/effects/SmoothSlider.h"
#include "app/input/CustomUIButton.h"
#include "modules/popup/keyed/Popup.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "tests/modules/popup/PopupFixture.h"

using namespace Nuvra::Module::Core;
using Nuvra::Module::Popup::Popup;
using Saporina::ExitGameButton;
using Saporina::IconSlot;
using Saporina::SideIconSlots;
using Saporina::SmoothSlider;
namespace fs = std::filesystem;

namespace {

class WidgetTest : public popuptest::AppUiTest {
 protected:
  SmoothSlider* bar() {
    auto* o = world().createObject("Bar");
    o->add<plat::Slider>();
    // The plat::Slider goes on first, since SmoothSlider looks for it on its own object.
    return o->add<SmoothSlider>();
  }
};

TEST_F(WidgetTest, ThirtySmallAdditionsFillTheBarAndReportFullOnce) {
  SmoothSlider* s = bar();
  ASSERT_NE(s->Slider.get(), nullptr) << "found on its own object";
  int full = 0;
  s->onFullCharged.add([&] { ++full; });
  // Thirty charges of 1/30 add up to exactly one full bar. A frame is stepped after every third
  // call, starting with the first, so several 0.3 s charges overlap and reach the top together,
  // yet the full event may fire just once.
  for (int i = 0; i < 30; ++i) {
    s->AddProgress(1.0f / 30, 0.3f);
    h.stepFrames(i % 3 == 0 ? 1 : 0);  // some in the same frame, some apart
  }
  h.stepSeconds(1);
  EXPECT_FLOAT_EQ(s->Value(), 1);
  EXPECT_EQ(full, 1);
  EXPECT_EQ(world().sequenceCount(), 0u) << "reaching the top stops every charge";

  s->AddProgress(0.5f, 0.3f);  // a full bar takes nothing
  h.stepSeconds(1);
  EXPECT_EQ(full, 1);
  EXPECT_EQ(world().sequenceCount(), 0u);
}

TEST_F(WidgetTest, AChargeFillsSmoothlyOnGameTime) {
  SmoothSlider* s = bar();
  h.stepFrames(1);
  // 0.3 in 0.3 s is a rate of 1 per second, or 1/30 per frame at 30 frames per second. One step at
  // once and five stepped frames make 6/30 = 0.2.
  s->AddProgress(0.3f, 0.3f);
  EXPECT_GT(s->Value(), 0) << "the first step runs at once";
  h.stepFrames(5);
  EXPECT_NEAR(s->Value(), 6.0f / 30, 1e-4f) << "the first step at once, then one a frame";
  world().time.timeScale = 0;
  const float held = s->Value();
  h.stepFrames(20);
  EXPECT_EQ(s->Value(), held);
  world().time.timeScale = 1;
  h.stepSeconds(0.3f);
  // A charge moves in whole steps, so rounding can let it run one step of 1/30 past its 0.3; the
  // extra 1e-4 covers float error.
  EXPECT_NEAR(s->Value(), 0.3f, 1.0f / 30 + 1e-4f) << "at most one frame's worth over";
}

// A game scene with the exit button, and a lobby to go back to, read by the real loader.
class ExitButtonTest : public WidgetTest {
 protected:
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  fs::path root = fs::temp_directory_path() / ("exit-button-" + std::to_string(::getpid()));
  plat::SceneLoader loader{world()};
  plat::ObjectRef exitObj;

  // The order matters: the files must exist and the resource roots must point at them before the
  // loader reads "Game". The button can be looked up once that scene is loaded.
  ExitButtonTest() {
    fs::create_directories(root / "Xml");
    fs::create_directories(root / "scenes");
    std::ofstream(root / "Xml" / "sceneConfigurations.xml") << R"(<data>
  <s packageName="Bramblecove" gameType="Bramblecove_Lobby" sceneType="Lobby" sceneFolder="scenes/" sceneName="Bramblecove_Lobby" sceneExtension=".scene.json"/>
</data>)";
    std::ofstream(root / "scenes" / "Bramblecove_Lobby.scene.json") << R"({"objects":[{"name":"LobbyRoot"}]})";
    std::ofstream(root / "scenes" / "Game.scene.json") << R"({"objects":[{"name":"Canvas",
      "components":[{"type":"Canvas"},{"type":"UIRect","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}}],
      "children":[{"name":"Exit","components":[{"type":"UIRect","fields":{"sizeDelta":[160,160],"anchoredPosition":[-700,-380]}},
        {"type":"Image"},{"type":"CustomUIButton"},{"type":"ExitGameButton"}]}]}]})";
    auto roots = plat::Resources::roots();
    // Put in front of the existing roots rather than replacing them: files written here win, while
    // the popup's own template is still found in the other roots.
    roots.insert(roots.begin(), root);
    plat::Resources::setRoots(roots);
    loader.loadNow("Game");
    exitObj = world().findObject("Exit");
    h.stepFrames(1);
  }
  ~ExitButtonTest() override { fs::remove_all(root); }
  std::string activeName() {
    const plat::SceneInfo* s = world().scene(world().activeScene());
    return s ? s->name : "";
  }
};

TEST_F(ExitButtonTest, LeavingTheQuitPopupAnyWayResumesOnlyTheFirstButtonGoesToTheLobby) {
  struct Case {
    const char* how;
    int button;  // -1: the back key
    bool toLobby;
  };
  // Confirm has to come last, because it unloads the scene that holds the exit button. The two
  // cases before it must leave that scene as it was, so that the button can be tapped again.
  for (const Case c : {Case{"cancel", 1, false}, Case{"back key", -1, false}, Case{"confirm", 0, true}}) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(exitObj);
    waitOutButtonRefusal();
    tap(*exitObj);
    EXPECT_TRUE(GameManager::IsPause());
    auto* popup = world().findComponent<Popup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->object().name(), "TwoButtonPopup");
    h.stepFrames(1);
    EXPECT_TRUE(GameManager::IsPause()) << "the game waits behind the popup";
    waitOutButtonRefusal();
    if (c.button >= 0) tap(popup->buttons[c.button]->object());
    else plat::PointerInput::instance().pressBack();
    // Gives the closing popup time to be destroyed before the search below expects to find none.
    h.stepFrames(2);
    EXPECT_FALSE(GameManager::IsPause());
    EXPECT_EQ(world().findComponent<Popup>(), nullptr);
    if (c.toLobby) {
      // The lobby is read on the loader's worker: wait for it, not for a count of frames.
      EXPECT_TRUE(h.stepUntil([&] { return activeName() == "Bramblecove_Lobby"; }));
      EXPECT_FALSE(exitObj) << "the game scene went when the lobby came";
    } else {
      // Two seconds at 30 frames per second, long enough to show that cancelling did not start a
      // lobby load in the background.
      h.stepFrames(60);
      EXPECT_TRUE(exitObj);
      EXPECT_EQ(activeName(), "Game");
    }
  }
}

TEST_F(ExitButtonTest, AMissingQuitRowStillLeavesTheGameRunning) {
  // An empty table in the front root hides the shipped popup rows, and the reset makes DataManager
  // read the tables anew. The tap then finds no quit popup to open, and since closing that popup
  // is what resumes the game, the pause must not remain.
  std::ofstream(root / "Xml" / "popups.xml") << "<data/>";
  DataManager::ResetForTests();
  tap(*exitObj);
  EXPECT_FALSE(GameManager::IsPause()) << "nothing could ever resume it";
  EXPECT_TRUE(h.log().contains("game_quit"));
}

class SlotTest : public WidgetTest {
 protected:
  // A canvas column with two slots (and a template for more), a sprite to collect.
  plat::Canvas* canvas = nullptr;
  plat::SceneObject* column = nullptr;
  plat::SceneObject* slotTemplate = nullptr;
  SideIconSlots* slots = nullptr;

  // Builds one slot the way a scene would: a background image, bounds, a Lock child and the
  // IconSlot wired to them. The one-pixel picture is named "filled" so that a test can recognise
  // the background swap by name.
  IconSlot* slot(plat::SceneObject& parent, const std::string& name, plat::Vec2 at) {
    plat::SceneObject* o = world().createObject(name, &parent);
    o->setLocalPosition({at.x, at.y, 0});
    auto* bg = o->add<plat::Image>();
    o->add<VisualBounds>();
    plat::SceneObject* lock = world().createObject("Lock", o);
    auto* s = o->add<IconSlot>();
    s->bg = bg;
    s->lockObj = lock;
    s->nonEmptyBG = {std::make_shared<plat::Picture>(1, 1, std::vector<std::uint8_t>{9, 9, 9, 255}), "filled"};
    return s;
  }
  void SetUp() override {
    plat::SceneObject* c = world().createObject("Canvas");
    canvas = c->add<plat::Canvas>();
    canvas->setSortingLayer("WorldUI");
    // Kept inactive until its slots and settings are in place, because SideIconSlots collects its
    // slots and takes over the canvas's sorting layer when it becomes active.
    column = world().createInactiveObject("Column", c);
    slot(*column, "Slot0", {0, 2});
    slot(*column, "Slot1", {0, -2});
    // The template lives under a separate inactive object, outside the column, so it is not
    // collected as a slot: the list holds two entries, not three.
    plat::SceneObject* store = world().createInactiveObject("Store");
    slotTemplate = &slot(*store, "SlotTemplate", {0, 0})->object();
    slots = column->add<SideIconSlots>();
    slots->slotCount = 4;
    slots->slotTemplate = slotTemplate;
    column->setActive(true);
    h.stepFrames(1);  // the canvas places itself
  }
  VisualBounds* item(const std::string& name) {
    plat::SceneObject* o = world().createObject(name);
    // Starts away from the column, which stands at x = 0, so that arriving in a slot is a real
    // move.
    o->setPosition({5, 0, 0});
    o->add<plat::Sprite>();
    return o->add<VisualBounds>();
  }
};

TEST_F(SlotTest, ASlotIsTakenWhenTheMoveEndsSoCloseMovesShareIt) {
  ASSERT_EQ(slots->slots.size(), 2u);
  EXPECT_EQ(slots->sortingLayerName, "WorldUI");
  VisualBounds* a = item("A");
  VisualBounds* b = item("B");
  // A sets off at 0 s and lands at 0.5 s; B sets off at 0.2 s and lands at 0.7 s. Slot 0 is still
  // empty when B looks for a place, so both head for it. At 0.9 s both have landed, and B, the
  // later one, is what the slot holds.
  EXPECT_TRUE(slots->TryMoveObjectToEmptySlot(a, 0.5f));
  EXPECT_EQ(a->get<plat::Sprite>()->sortingLayerName(), "WorldUI");
  h.stepSeconds(0.2f);
  EXPECT_TRUE(slots->slots[0]->IsEmpty()) << "not yet taken";
  EXPECT_TRUE(slots->TryMoveObjectToEmptySlot(b, 0.5f));
  h.stepSeconds(0.7f);
  IconSlot* first = slots->slots[0].get();
  EXPECT_FALSE(first->IsEmpty());
  EXPECT_TRUE(slots->slots[1]->IsEmpty()) << "both went to the first empty slot";
  EXPECT_EQ(first->slottableObject.get(), &b->object()) << "the later arrival is what the slot holds";
  EXPECT_EQ(first->object().find("Lock"), nullptr) << "the lock is gone";
  EXPECT_EQ(first->bg->picture.name(), "filled");
  EXPECT_NEAR(a->object().position().y, first->object().position().y, 0.01f);

  // C takes slot 1, the last free one, so the next request has nowhere to go and must return
  // false.
  EXPECT_TRUE(slots->TryMoveObjectToEmptySlot(item("C"), 0.1f));
  h.stepSeconds(0.2f);
  EXPECT_FALSE(slots->TryMoveObjectToEmptySlot(item("D"), 0.1f)) << "no empty slot left";

  // An object gone before it arrives leaves its slot free.
  slots->slots[1]->slottableObject = {};
  VisualBounds* e = item("E");
  // Names the slot directly instead of searching for an empty one. The object is destroyed while
  // its 0.3 s move is still running, and the 0.5 s step goes past the time it would have landed.
  slots->MoveToSlot(e, slots->slots[1].get(), 0.3f);
  world().destroy(&e->object());
  h.stepSeconds(0.5f);
  EXPECT_TRUE(slots->slots[1]->IsEmpty());
}

TEST_F(SlotTest, CreateSlotsFillsUpToTheCountWithoutRefreshingTheList) {
  slots->CreateSlots();
  std::vector<IconSlot*> below;
  // Counts the slots that really exist below the column, inactive ones included, since the
  // component's own list is not updated: two were there and two are made to reach slotCount = 4.
  column->getAllInChildren(below, true);
  EXPECT_EQ(below.size(), 4u);
  EXPECT_EQ(slots->slots.size(), 2u);
  // The second call must not go by the slots list, which still holds two entries and would lead to
  // two more being made.
  slots->CreateSlots();
  below.clear();
  column->getAllInChildren(below, true);
  EXPECT_EQ(below.size(), 4u) << "already full";
}

}  // namespace
