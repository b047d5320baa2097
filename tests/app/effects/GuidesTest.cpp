/*
 * Checks the guide hands that show a child what to do: click, drag, rub and cut guides that move a
 * hand in a timed loop or once on call, and the idle hand that points at something to tap. The
 * tests set up a guide, start it and step the world to moments on either side of each change.
 * Their steps add up, so a changed duration or an added step shifts every later check of that
 * test.
 */
#include <gtest/gtest.h>

#include "app/input/UserInput.h"

#include <cmath>

#include "app/effects/Guide_Cut.h"
#include "app/effects/Guide_HandClick.h"
#include "app/effects/Guide_HandDrag.h"
#include "app/effects/Guide_HandRub.h"
#include "app/effects/IdleHandGuide.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider.h"
#include "platform/render/Sprite.h"
#include "tests/app/effects/EffectTestKit.h"

using namespace Nuvra::Module::Core;

namespace {

// Compares each axis with a small tolerance, since positions reached by a tween are rarely exact;
// its form suits EXPECT_PRED2, which prints both points on failure.
bool near(plat::Vec3 a, plat::Vec3 b) {
  return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

constexpr float kSlack = 0.05f;  // a little over one frame

class GuidesTest : public effects_test::EffectTest {
 protected:
  // The hand is not a child of the guide, so switching off or destroying the guide does not hide
  // or remove it by itself.
  plat::SceneObject* hand = world().createObject("Hand");
  plat::SceneObject* at(const char* name, plat::Vec3 p, plat::SceneObject* parent = nullptr) {
    plat::SceneObject* o = world().createObject(name, parent);
    o->setPosition(p);
    return o;
  }
  // The guide's object is made inactive so the settings are in place before play begins.
  template <class G>
  G* guide() {
    plat::SceneObject* o = world().createInactiveObject("Guide");
    auto* g = o->add<G>();
    g->icon = hand;
    return g;
  }
  void start(plat::Component* g) {
    g->object().setActive(true);
    // Play begins in this frame, so the awake delay and all later times in the tests count from
    // about here.
    h.stepFrames(1);  // play begins
  }
  bool shown() const { return hand->activeSelf(); }
  plat::Vec3 pos() const { return hand->position(); }
};

TEST_F(GuidesTest, ClickLoopPressesWithoutPauseAndNeverHides) {
  auto* g = guide<Guide_HandClick>();
  // Hidden first, so the test can see that it is the guide that shows the hand, and not before the
  // delay is over.
  hand->setActive(false);
  start(g);
  h.stepSeconds(0.9f);
  EXPECT_FALSE(g->isActionPlaying) << "waits awakeDelay first";
  EXPECT_FALSE(shown());
  h.stepSeconds(0.1f + kSlack);
  EXPECT_TRUE(g->isActionPlaying);
  EXPECT_TRUE(shown());

  float lowest = 1, highest = 0;
  for (int f = 0; f < 60; ++f) {  // two seconds: nearly three presses
    h.stepFrames(1);
    EXPECT_TRUE(shown());
    lowest = std::min(lowest, hand->localScale().x);
    highest = std::max(highest, hand->localScale().x);
  }
  EXPECT_NEAR(lowest, 0.9f, 0.01f);
  EXPECT_NEAR(highest, 1.0f, 0.01f);

  // Called in the middle of the loop: the single press takes 0.7 s, brings the scale back to 1 and
  // ends with the hand hidden.
  g->Click();  // replaces the loop: one press, then hidden
  h.stepSeconds(0.7f + kSlack);
  EXPECT_FALSE(shown());
  EXPECT_FALSE(g->isActionPlaying);
  EXPECT_NEAR(hand->localScale().x, 1.0f, 1e-4f);
  h.stepSeconds(1);
  EXPECT_FALSE(shown()) << "the loop is gone";
}

TEST_F(GuidesTest, SwitchedOffBeforeTheDelayTheLoopNeverStarts) {
  auto* g = guide<Guide_HandRub>();
  g->dest1 = at("A", {0, 0, 0});
  g->dest2 = at("B", {2, 0, 0});
  start(g);
  h.stepSeconds(0.5f);
  // Half of the one-second awake delay has passed. Switching off drops the wait, and switching on
  // again does not start a new one, even after two more seconds.
  g->object().setActive(false);
  h.stepSeconds(1);
  g->object().setActive(true);
  h.stepSeconds(2);
  EXPECT_FALSE(g->isActionPlaying);
  EXPECT_PRED2(near, pos(), (plat::Vec3{0, 0, 0}));
}

TEST_F(GuidesTest, DragLoopWalksTheStopsThenHidesForTheLoopDelay) {
  // The children of this object are the stops, read into dest when play begins; the hand visits
  // them in child order.
  plat::SceneObject* path = world().createObject("Path");
  at("D0", {0, 0, 0}, path);
  at("D1", {2, 0, 0}, path);
  at("D2", {2, 2, 0}, path);
  auto* g = guide<Guide_HandDrag>();
  g->destinationParent = path;
  g->loopDelay = 0.5f;
  g->moveIntervalTime = 0.3f;
  start(g);
  ASSERT_EQ(g->dest.size(), 3u);
  h.stepSeconds(1);  // awake delay
  h.stepFrames(1);
  EXPECT_TRUE(shown());
  EXPECT_PRED2(near, pos(), (plat::Vec3{0, 0, 0}));
  // 0.2 wait, 1 s to D1, 0.3 pause, 1 s to D2, 0.2 wait, hidden 0.5 s.
  h.stepSeconds(1.2f + kSlack);
  EXPECT_PRED2(near, pos(), (plat::Vec3{2, 0, 0}));
  h.stepSeconds(0.15f);
  EXPECT_PRED2(near, pos(), (plat::Vec3{2, 0, 0})) << "the pause between legs";
  h.stepSeconds(1.15f);
  EXPECT_PRED2(near, pos(), (plat::Vec3{2, 2, 0}));
  EXPECT_TRUE(shown());
  h.stepSeconds(0.2f);
  EXPECT_FALSE(shown());
  // The hidden time is part of the loop, so the flag stays set although no hand is seen.
  EXPECT_TRUE(g->isActionPlaying);
  h.stepSeconds(0.5f);
  EXPECT_TRUE(shown()) << "the next repetition";
  EXPECT_PRED2(near, pos(), (plat::Vec3{0, 0, 0}));

  // A one-shot replaces the loop at once: the hand goes back to the first stop.
  h.stepSeconds(0.7f);
  EXPECT_FALSE(near(pos(), plat::Vec3{0, 0, 0}));
  g->Drag();
  h.stepFrames(1);
  EXPECT_PRED2(near, pos(), (plat::Vec3{0, 0, 0}));
  // One walk without the loop delay: 0.2 + 1 + 0.3 + 1 + 0.2 = 2.7 s.
  h.stepSeconds(2.7f + kSlack);
  EXPECT_FALSE(shown());
  EXPECT_FALSE(g->isActionPlaying);
  h.stepSeconds(2);
  EXPECT_FALSE(shown()) << "no loop left";
}

// With a single stop there are no legs, so just the two waits of 0.2 s are left, followed by one
// hidden second: a repetition of 1.4 s. The checks fall shortly after 0.3, 0.5, 1.3 and 1.5 s.
TEST_F(GuidesTest, DragWithOneStopShowsTheHandForBothDelays) {
  plat::SceneObject* path = world().createObject("Path");
  at("Only", {1, 1, 0}, path);
  auto* g = guide<Guide_HandDrag>();
  g->destinationParent = path;
  g->loopDelay = 1;
  g->awakeDelay = 0;
  start(g);
  h.stepFrames(1);
  EXPECT_TRUE(shown());
  EXPECT_PRED2(near, pos(), (plat::Vec3{1, 1, 0}));
  h.stepSeconds(0.3f);
  EXPECT_TRUE(shown());
  h.stepSeconds(0.2f);
  EXPECT_FALSE(shown()) << "after 0.2 + 0.2 s";
  h.stepSeconds(0.8f);
  EXPECT_FALSE(shown());
  h.stepSeconds(0.2f);
  EXPECT_TRUE(shown()) << "back after the loop delay";
  EXPECT_PRED2(near, pos(), (plat::Vec3{1, 1, 0}));
}

TEST_F(GuidesTest, RubLoopStrokesThereAndBackWithoutHiding) {
  auto* g = guide<Guide_HandRub>();
  g->dest1 = at("A", {0, 0, 0});
  g->dest2 = at("B", {2, 0, 0});
  g->awakeDelay = 0;
  hand->setActive(false);
  start(g);
  h.stepFrames(1);
  EXPECT_TRUE(shown());
  float farthest = 0;
  for (int f = 0; f < 90; ++f) {
    h.stepFrames(1);
    EXPECT_TRUE(shown());
    farthest = std::max(farthest, pos().x);
  }
  // The hand is read once a frame and may turn between two readings, hence the wider tolerance.
  EXPECT_NEAR(farthest, 2.0f, 0.05f);

  // Unlike a loop still waiting for its delay, one that has started runs on without its guide; the
  // changed position proves it, not just the flag.
  g->object().setActive(false);
  const plat::Vec3 before = pos();
  h.stepSeconds(0.2f);
  EXPECT_TRUE(g->isActionPlaying) << "a started loop goes on while the guide is off";
  EXPECT_FALSE(near(pos(), before));
  g->object().setActive(true);

  g->Rub();
  h.stepSeconds(1 + kSlack);
  EXPECT_FALSE(shown());
  EXPECT_FALSE(g->isActionPlaying);
  // One rub goes there and back in a second, so the hand ends hidden at the first point.
  EXPECT_PRED2(near, pos(), (plat::Vec3{0, 0, 0}));
}

TEST_F(GuidesTest, CutLoopMovesTheMaskDownAndTheOneShotMovesItUp) {
  plat::SceneObject* line = world().createObject("Line");
  plat::SceneObject* mask = world().createObject("Mask", line);
  // The line is moved away from the origin, so a guide that set the mask's world position instead
  // of its local one would fail.
  line->setPosition({5, 5, 0});
  auto* g = guide<Guide_Cut>();
  g->mask = mask;
  g->awakeDelay = 0;
  hand->setActive(false);
  start(g);
  h.stepFrames(1);
  EXPECT_TRUE(shown());
  EXPECT_EQ(mask->localPosition(), (plat::Vec3{0, 2, 0}));
  // A repetition waits 0.5 s, moves the mask from 2 to −2 in 1.5 s, rests 0.5 s and hides the hand
  // for 0.5 s, 3 s in all.
  h.stepSeconds(0.5f + 1.5f + kSlack);
  EXPECT_NEAR(mask->localPosition().y, -2.0f, 1e-4f);
  h.stepSeconds(0.5f);
  EXPECT_FALSE(shown()) << "hidden for the loop delay";
  h.stepSeconds(0.5f);
  EXPECT_TRUE(shown());
  EXPECT_EQ(mask->localPosition(), (plat::Vec3{0, 2, 0})) << "one repetition lasts 3 s";

  g->Play();
  h.stepSeconds(2 + kSlack);
  // The single play moves the mask the same four units, but upwards from 2 to 6.
  EXPECT_NEAR(mask->localPosition().y, 6.0f, 1e-4f);
  EXPECT_TRUE(shown());
  h.stepSeconds(0.5f);
  EXPECT_FALSE(shown());
  EXPECT_FALSE(g->isActionPlaying);
}

TEST_F(GuidesTest, DestroyingAGuideStopsItsSequenceWhereItStands) {
  auto* g = guide<Guide_HandRub>();
  g->dest1 = at("A", {0, 0, 0});
  g->dest2 = at("B", {2, 0, 0});
  g->awakeDelay = 0;
  start(g);
  h.stepSeconds(0.3f);
  world().destroy(&g->object());
  // The position is read after this frame, once the destruction has taken effect; from then on the
  // hand must not move at all.
  h.stepFrames(1);
  const plat::Vec3 stopped = pos();
  EXPECT_GT(stopped.x, 0.1f);
  h.stepSeconds(1);
  EXPECT_EQ(pos(), stopped);
}

}  // namespace

namespace idle_hand {

using Nuvra::IdleHandGuide;

// The guide sits on the stage, with the hand and the spawner as its children. The stage stays
// inactive until a test has made its set-up, so the guide's wait for idleness starts when the test
// wants it.
class IdleHandGuideTest : public effects_test::EffectTest {
 protected:
  plat::SceneObject* stage = world().createInactiveObject("Stage");
  plat::SceneObject* hand = world().createObject("Hand", stage);
  plat::SceneObject* spawner = world().createObject("Spawner", stage);
  IdleHandGuide* guide = stage->add<IdleHandGuide>();

  IdleHandGuideTest() {
    // The size of the shipped hand: 200 × 240 pixels, 2 × 2.4 units.
    hand->add<plat::Sprite>()->setPicture(plat::Asset<plat::Picture>{
        std::make_shared<plat::Picture>(200, 240, std::vector<std::uint8_t>(200 * 240 * 4, 200)), "hand"});
    guide->hand = hand;
    guide->targetParent = spawner;
  }
  // Something to tap comes out of the spawner, as bats and fish do.
  plat::SceneObject* spawn(plat::Vec3 at) {
    plat::SceneObject* o = world().createInactiveObject("Item", spawner);
    o->setPosition(at);
    // The collider makes the item something to tap; it needs no UserInput to be pointed at.
    o->add<plat::CircleCollider>();
    o->setActive(true);
    return o;
  }
  // Down and up come without a frame between them, so even a press that short has to hide the
  // hand.
  void press() {
    auto& in = plat::PointerInput::instance();
    in.touchDown(1, {10, 10});
    in.touchUp(1, {10, 10});
  }
  // Gives up after about 20 s without failing, so the caller has to check that the hand is shown.
  void stepUntilShown() {
    for (int i = 0; i < 200 && !guide->IsShowing(); ++i) h.stepSeconds(0.1f);
  }
};

TEST_F(IdleHandGuideTest, AfterIdleSecondsTheHandPointsBesideWhatThereIsToTapAndAPressHidesIt) {
  stage->setActive(true);
  h.stepSeconds(guide->idleTime + 1);
  EXPECT_FALSE(hand->activeSelf()) << "nothing to point at yet";

  plat::SceneObject* bat = spawn({2, 1, 0});
  stepUntilShown();
  ASSERT_TRUE(hand->activeSelf());
  // The fingertip rests beside the target; the hand's picture leaves its middle free.
  const plat::Vec3 tip = hand->position() + plat::Vec3{guide->fingertip.x * hand->localScale().x,
                                                       guide->fingertip.y * hand->localScale().y, 0};
  EXPECT_NEAR(tip.x, 2 + guide->offset.x, 0.02f);
  EXPECT_NEAR(tip.y, 1 + guide->offset.y, 0.02f);
  EXPECT_FALSE(hand->get<plat::Sprite>()->worldBounds().contains({2, 1})) << "the hand does not cover the target";

  // It follows a target that moves.
  bat->setPosition({-1, 0, 0});
  h.stepFrames(2);
  EXPECT_LT(hand->position().x, 0.5f);

  press();
  h.stepFrames(1);
  EXPECT_FALSE(hand->activeSelf()) << "a press hides it";
  // The item is still there, so the hand returns after a new idle time without being told.
  stepUntilShown();
  EXPECT_TRUE(hand->activeSelf()) << "and it comes back when the child stops again";

  world().destroy(bat);
  h.stepFrames(2);
  EXPECT_FALSE(hand->activeSelf()) << "nothing left to point at";
}

TEST_F(IdleHandGuideTest, TheHandGoesWithItsStage) {
  spawn({0, 0, 0});
  stage->setActive(true);
  stepUntilShown();
  ASSERT_TRUE(hand->activeSelf());
  stage->setActive(false);
  // Checked without a step in between: the hand must be hidden by the time setActive returns, or
  // it would be up when the stage starts again.
  EXPECT_FALSE(hand->activeSelf());
  stage->setActive(true);
  h.stepFrames(1);
  EXPECT_FALSE(hand->activeSelf()) << "a stage that starts again waits for idleness again";
}

// A panda already found keeps its collider but no longer takes taps: the hand
// moves on to one still hidden, and hides once none is left.
TEST_F(IdleHandGuideTest, TheHandPointsOnlyAtWhatCanStillBeTapped) {
  // This item is 0.5 from the middle and the other about 4.5, so it comes first. The x of 2.5 used
  // below lies between the two and tells which one the hand is at.
  plat::SceneObject* found = spawn({0.5f, 0, 0});
  auto* foundInput = found->add<Nuvra::Module::Core::UserInput>();
  plat::SceneObject* hidden = spawn({4, 2, 0});
  stage->setActive(true);
  stepUntilShown();
  ASSERT_TRUE(hand->activeSelf());
  EXPECT_LT(hand->position().x, 2.5f) << "first the one nearest the middle";
  // Only the input is switched off here and the collider stays on, so the guide has to look at
  // both.
  foundInput->setEnabled(false);
  h.stepFrames(2);
  EXPECT_GT(hand->position().x, 2.5f) << "then the one still there to find";
  // This item has no UserInput, so switching off its collider is enough to rule it out.
  hidden->get<plat::Collider>()->setEnabled(false);
  h.stepFrames(2);
  EXPECT_FALSE(hand->activeSelf());
}

}  // namespace idle_hand
