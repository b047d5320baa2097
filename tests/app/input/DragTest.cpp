/*
 * Checks how DragController picks up and moves colliders, and how DragItem changes its pose as its
 * drag state changes. Touches are given in world units and reach the controller through the
 * pointer source; the controller chooses the item, pulls it towards the finger and raises events
 * that the fixture writes to a log. DragItem runs its own states through SetDragState and a list
 * of reactions, and returns to Normal by itself after a drop. The two meet in the last test, where
 * event handlers pass the controller's selection on to the item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/timers/Timer.h"
#include "app/input/DragController.h"
#include "app/input/DragItem.h"
#include "platform/render/Picture.h"
#include "platform/render/Sprite.h"
#include "tests/app/input/InputFixture.h"

using namespace Nuvra::Module::Core;
using plat::Vec3;

namespace {

using DState = DragItem::EDragState;

// Records the states a reaction is asked to act on.
class RecordingReaction : public ActByDragState {
 public:
  // The vector is borrowed, so it has to outlive the last state change of the item that owns this
  // reaction.
  RecordingReaction(DragItem& item, std::vector<DState>& out) : ActByDragState(item), seen(&out) {}
  void Action(DState state) override { seen->push_back(state); }
  std::vector<DState>* seen;
};

class Drag : public inputtest::InputTest {
 protected:
  DragController* controller = nullptr;
  std::vector<std::string> log;

  void SetUp() override {
    controller = world().createObject("DragGame")->add<DragController>();
    // State changes and item events share one log, which lets the tests check that the state
    // changes before the matching item event is raised.
    controller->stateChanged.add([this](DragController::EDragState o, DragController::EDragState n) {
      log.push_back("state " + std::to_string(static_cast<int>(o)) + "->" + std::to_string(static_cast<int>(n)));
    });
    controller->itemSelected.add([this](const DragEventData& d) { log.push_back("selected " + nameOf(d)); });
    controller->itemDeSelected.add([this](const DragEventData& d) { log.push_back("deselected " + nameOf(d)); });
  }
  // An item destroyed during its drag leaves dragObj empty, and its name can no longer be read.
  static std::string nameOf(const DragEventData& d) { return d.dragObj ? d.dragObj->object().name() : "none"; }

  // A box by itself is not draggable; it has to be handed to the controller, which the tests skip
  // for colliders that should just be in the way. An order other than 0 also puts the box in a
  // sorting group.
  plat::BoxCollider* draggable(const std::string& name, Vec3 at, int order = 0) {
    plat::BoxCollider* c = box(name, at, {1, 1}, 0, order);
    controller->AddDraggingItem(c);
    return c;
  }
};

using Lines = std::vector<std::string>;

TEST_F(Drag, APressStartsADragOnlyWhenTheTopColliderIsDraggable) {
  plat::BoxCollider* item = draggable("item", {0, 0, 0});
  box("cover", {0.3f, 0, 0}, {1, 1}, 0, 5);  // not draggable, wins the top-collider rule
  // The item covers x -0.5 to 0.5 and the cover -0.2 to 0.8, so 0.1 lies in both. The cover wins,
  // and the drag is refused rather than passed on to the item below. At -0.4 the cover is out of
  // reach.
  touchDown(1, {0.1f, 0, 0});
  EXPECT_EQ(controller->state, DragController::EDragState::Normal);
  touchUp(1, {0.1f, 0, 0});
  EXPECT_TRUE(log.empty());

  touchDown(1, {-0.4f, 0, 0});  // only the item is there
  EXPECT_EQ(controller->currentDragItem(), item);
  ASSERT_TRUE(controller->dragPointer());
  touchUp(1, {-0.4f, 0, 0});
  EXPECT_EQ(log, (Lines{"state 0->1", "selected item", "state 1->0", "deselected item"}));
  EXPECT_EQ(controller->currentDragItem(), nullptr);

  // A removed item cannot be picked up again.
  log.clear();
  controller->RemoveDraggingItem(item);
  tap({-0.4f, 0, 0});
  EXPECT_TRUE(log.empty());
}

TEST_F(Drag, EachDragEventClosesHalfTheGapToTheFinger) {
  plat::BoxCollider* item = draggable("item", {0, 0, 2});
  touchDown(1, {0, 0, 0});
  touchMove(1, {4, 2, 0});
  // The new position is the mean of the old one and the finger's: x goes from 0 to 2 and depth
  // from 2 to 1. Depth has halved just once, so the press itself did not move the item.
  const Vec3 half = item->object().position();
  EXPECT_NEAR(half.x, 2, 1e-3f);
  EXPECT_NEAR(half.y, 1, 1e-3f);
  EXPECT_NEAR(half.z, 1, 1e-3f);  // depth moves towards 0 too
  // A move event to the same place still counts as a step: x becomes (2 + 4) / 2 = 3 and depth
  // 0.5.
  touchMove(1, {4, 2, 0});  // the finger held still
  const Vec3 threeQuarters = item->object().position();
  EXPECT_NEAR(threeQuarters.x, 3, 1e-3f);
  EXPECT_NEAR(threeQuarters.y, 1.5f, 1e-3f);
  EXPECT_NEAR(threeQuarters.z, 0.5f, 1e-3f);

  // Another finger moving still pulls the item towards the dragging finger,
  // and lifting it ends the drag.
  touchDown(2, {-4, -4, 0});
  EXPECT_EQ(controller->currentDragItem(), item);  // no second drag while dragging
  touchMove(2, {-3, -3, 0});
  // From 3 towards the first finger at 4 gives 3.5; following the second finger at -3 would have
  // given 0.
  EXPECT_NEAR(item->object().position().x, 3.5f, 1e-3f);
  touchUp(2, {-3, -3, 0});
  // The drag is over even though the first finger is still down, so its next move has nothing to
  // pull.
  EXPECT_EQ(controller->state, DragController::EDragState::Normal);
  EXPECT_EQ(log.back(), "deselected item");
  touchMove(1, {-4, 0, 0});  // no drag running: nothing moves
  EXPECT_NEAR(item->object().position().x, 3.5f, 1e-3f);
}

TEST_F(Drag, CancelWithoutADragRaisesNothingAndGamesCanSelectDirectly) {
  controller->CancelDrag();
  EXPECT_TRUE(log.empty());

  plat::BoxCollider* spawned = box("spawned", {5, 0, 0});
  // The finger goes down at x -2, well away from the item at 5, so no drag starts from the press
  // and SelectItem has to start it.
  plat::PointerPtr finger = in().pressAtWorld(plat::PointerKind::Touch, 1, {-2, 0, 0});
  controller->SelectItem(spawned, finger);  // straight into the finger, draggable or not
  touchMove(1, {-2, 0, 0});
  // Halfway between 5 and -2.
  EXPECT_NEAR(spawned->object().position().x, 1.5f, 1e-3f);
  // A game judging success early cancels while the finger is still down.
  controller->CancelDrag();
  // The repeated cancel and the later lift both find no drag running, so the log holds a single
  // ending.
  controller->CancelDrag();
  touchUp(1, {-2, 0, 0});
  EXPECT_EQ(log, (Lines{"state 0->1", "selected spawned", "state 1->0", "deselected spawned"}));

  // An item destroyed mid-drag: the drag still ends, with no item.
  log.clear();
  plat::BoxCollider* doomed = draggable("doomed", {0, 3, 0});
  touchDown(1, {0, 3, 0});
  // The controller is still dragging this item, so the following move and lift must cope with a
  // target that is gone.
  world().destroyImmediate(&doomed->object());
  touchMove(1, {1, 3, 0});
  touchUp(1, {1, 3, 0});
  EXPECT_EQ(log, (Lines{"state 0->1", "selected doomed", "state 1->0", "deselected none"}));
}

class DragItems : public Drag {
 protected:
  // An empty picture under a chosen name: the tests tell sprites apart by name and never need an
  // image file.
  plat::Asset<plat::Picture> picture(const char* name) {
    return plat::Asset<plat::Picture>(std::make_shared<plat::Picture>(), name);
  }
  // An item in a sorting group of order 3, with a sprite.
  DragItem* item(bool changeSprite, bool changeTransform) {
    // Built inactive so that the components and drag settings are in place before the item wakes.
    // Its position (1, 1), order 3 and idle sprite are what a finished drop must bring back.
    auto* obj = world().createInactiveObject("item");
    obj->setPosition({1, 1, 0});
    obj->add<plat::SortingGroup>()->sortingOrder = 3;
    obj->add<plat::Sprite>()->setPicture(picture("Art/idle"));
    obj->add<plat::BoxCollider>();
    auto* d = obj->add<DragItem>();
    d->changeSprite = changeSprite;
    d->changeTransform = changeTransform;
    d->dragOrder = 10;
    d->dragSprite = picture("Art/held");
    d->dragTransformData.rotation = {0, 0, 30};
    d->dragTransformData.scale = {1.5f, 1.5f, 1};
    d->stateChanged.add([this](DState s) { states.push_back(s); });
    obj->setActive(true);
    h.stepFrames(1);  // reactions are built at the first frame
    return d;
  }
  int order(DragItem* d) { return d->object().get<plat::SortingGroup>()->sortingOrder; }
  std::string sprite(DragItem* d) {
    const auto& p = d->object().get<plat::Sprite>()->picture();
    return p ? p.name() : "none";
  }
  std::vector<DState> states;
};

TEST_F(DragItems, PickUpTakesTheDragPoseAndAFailedDropFliesBack) {
  DragItem* d = item(true, true);
  // With both change flags on, three reactions exist; the checks below show sorting order, sprite
  // and transform changing.
  ASSERT_EQ(d->changesByState.size(), 3u);
  d->SetDragState(DState::Drag);
  // Order and sprite change within the call, while rotation and scale need the following 0.15 s to
  // reach the drag pose.
  EXPECT_EQ(order(d), 10);
  EXPECT_EQ(sprite(d), "Art/held");
  h.stepSeconds(0.15f);
  EXPECT_NEAR(d->object().rotation(), 30, 1e-3f);
  EXPECT_NEAR(d->object().localScale().x, 1.5f, 1e-3f);

  d->object().setPosition({4, -2, 0});  // carried away by the finger
  d->SetDragState(DState::DragFail);
  EXPECT_EQ(d->DragState, DState::DragFail);
  EXPECT_EQ(sprite(d), "none");  // cleared during the flight
  EXPECT_EQ(order(d), 10);       // still lifted
  // Two frames are not enough for the flight back, so the state must not have moved on yet.
  h.stepFrames(2);
  EXPECT_EQ(d->DragState, DState::DragFail);
  // Landing ends the failure without another call: the item sets itself to Normal and takes back
  // its sprite, order, place, rotation and scale.
  h.stepSeconds(0.1f);
  EXPECT_EQ(d->DragState, DState::Normal);
  EXPECT_EQ(sprite(d), "Art/idle");
  EXPECT_EQ(order(d), 3);
  const Vec3 p = d->object().position();
  EXPECT_NEAR(p.x, 1, 1e-3f);
  EXPECT_NEAR(p.y, 1, 1e-3f);
  EXPECT_NEAR(d->object().rotation(), 0, 1e-3f);
  EXPECT_NEAR(d->object().localScale().x, 1, 1e-3f);
  EXPECT_EQ(states, (std::vector<DState>{DState::Drag, DState::DragFail, DState::Normal}));

  // A second failure reuses the item's timer.
  d->SetDragState(DState::Drag);
  d->SetDragState(DState::DragFail);
  h.stepSeconds(0.2f);
  EXPECT_EQ(d->DragState, DState::Normal);
  std::vector<Timer*> timers;
  d->object().getAll(timers);
  EXPECT_EQ(timers.size(), 1u);
}

TEST_F(DragItems, ADropWithoutTransformChangeEndsNormalAtOnce) {
  DragItem* d = item(false, false);
  std::vector<DState> acted;
  // Appended after the first frame, so it joins the reactions already built and is told of the
  // states in the same way.
  d->changesByState.push_back(std::make_unique<RecordingReaction>(*d, acted));
  d->SetDragState(DState::Drag);
  EXPECT_EQ(order(d), 10);
  // Drops the pick-up from the record, leaving just what the drop raises.
  states.clear();
  d->SetDragState(DState::DragComplete);
  EXPECT_EQ(states, (std::vector<DState>{DState::Normal}));  // raised once, with Normal
  EXPECT_EQ(d->DragState, DState::Normal);
  // Reactions do see DragComplete before Normal, whereas stateChanged listeners hear of Normal
  // alone. With no transform change there is no flight to wait for, so both steps happen inside
  // one call.
  EXPECT_EQ(acted, (std::vector<DState>{DState::Drag, DState::DragComplete, DState::Normal}));
  EXPECT_EQ(order(d), 3);
  EXPECT_EQ(sprite(d), "Art/idle");  // no sprite reaction

  // Before the first frame no reaction runs, the state rules still apply.
  auto* fresh = world().createObject("fresh")->add<DragItem>();
  fresh->changeTransform = false;
  std::vector<DState> seen;
  fresh->stateChanged.add([&](DState s) { seen.push_back(s); });
  fresh->SetDragState(DState::DragFail);
  EXPECT_EQ(seen, (std::vector<DState>{DState::Normal}));
  EXPECT_TRUE(fresh->changesByState.empty());
}

TEST_F(DragItems, TheClickRangeIsWhatTheControllerDrags) {
  DragItem* d = item(false, true);
  ASSERT_NE(d->ClickRange(), nullptr);
  controller->AddDraggingItem(d->ClickRange());
  // The controller moves the collider but does not set the item's drag state here; these two
  // handlers make that link, and every drop counts as a failure.
  controller->itemSelected.add([](const DragEventData& e) {
    e.dragObj->object().get<DragItem>()->SetDragState(DState::Drag);
  });
  controller->itemDeSelected.add([](const DragEventData& e) {
    e.dragObj->object().get<DragItem>()->SetDragState(DState::DragFail);
  });
  touchDown(1, {1, 1, 0});
  // Pulls the item from 1 to 2, halfway to the finger at 3, so the flight back has a distance to
  // cover.
  touchMove(1, {3, 1, 0});
  touchUp(1, {3, 1, 0});
  // The deselect handler ran inside the lift, so the state has changed before any frame.
  EXPECT_EQ(d->DragState, DState::DragFail);
  h.stepSeconds(0.3f);
  EXPECT_EQ(d->DragState, DState::Normal);
  EXPECT_NEAR(d->object().position().x, 1, 1e-3f);
}

}  // namespace
