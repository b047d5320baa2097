/*
 * Exercises single tweens from creation to the end of their handles, in a headless world stepped
 * at thirty frames a second. A typical test starts a tween, advances part of its duration,
 * compares the value with one worked out by hand, then steps on to check the end value, the
 * callback counts and the number of live tweens. Linear easing is chosen where midway values
 * should be plain fractions; otherwise the default out-quad applies. The tests also cover grouping
 * by tag, destroyed targets, reused slots, callbacks that change the tween pool, and refused
 * input.
 */
#include <gtest/gtest.h>

#include "tests/platform/tween/TweenFixture.h"

namespace {

using namespace plat;
using tweentest::TweenTest;

TEST_F(TweenTest, MoveUsesTheDefaultEasingEndsExactlyAndGoesStale) {
  SceneObject* o = obj();
  int completed = 0;
  Tween t = moveTo(o, {10, 20, 0}, 1).onComplete([&] { ++completed; });
  EXPECT_TRUE(t.active());
  stepSeconds(0.5f);
  EXPECT_NEAR(o->position().x, 7.5f, 1e-3);  // out-quad at half time
  EXPECT_NEAR(o->position().y, 15.0f, 1e-3);
  stepSeconds(0.5f);
  // Compared exactly, not within a tolerance: the last step must land on the given end value
  // without rounding left over from the easing.
  EXPECT_EQ(o->position(), (Vec3{10, 20, 0}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.active());
  stepSeconds(1);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EachPropertyReachesItsEndValue) {
  SceneObject* parent = obj("parent");
  // The moved and turned parent makes world and local values differ, so a tween that wrote the
  // wrong space would miss its check.
  parent->setLocalPosition({100, 0, 0});
  parent->setLocalRotation(30);
  struct Case {
    const char* name;
    // Plain function pointers are enough because the lambdas below capture nothing.
    Tween (*start)(SceneObject*);
    bool (*check)(SceneObject*);
  } cases[] = {
      {"moveTo", [](SceneObject* o) { return moveTo(o, {1, 2, 3}, 0.5f); },
       [](SceneObject* o) { return Vec3::distance(o->position(), {1, 2, 3}) < 1e-3f; }},
      {"moveYTo keeps x", [](SceneObject* o) { return moveYTo(o, 5, 0.5f); },
       [](SceneObject* o) {
         // The child starts at local (2, 0, 0) under a parent turned by 30 degrees, so its world x
         // is 100 + 2 * cos(30), about 101.73. It must hold while world y changes, which takes a
         // change in both local coordinates.
         return std::fabs(o->position().x - (100 + 2 * std::cos(30 * kDeg2Rad))) < 1e-3f &&
                std::fabs(o->position().y - 5) < 1e-3f;
       }},
      {"localMoveXTo", [](SceneObject* o) { return localMoveXTo(o, -4, 0.5f); },
       [](SceneObject* o) { return o->localPosition() == Vec3{-4, 0, 0}; }},
      {"localMoveTo", [](SceneObject* o) { return localMoveTo(o, {3, 4, 0}, 0.5f); },
       [](SceneObject* o) { return o->localPosition() == Vec3{3, 4, 0}; }},
      {"rotateTo (world)", [](SceneObject* o) { return rotateTo(o, 90, 0.5f); },
       [](SceneObject* o) { return std::fabs(o->rotation() - 90) < 1e-3f && std::fabs(o->localRotation() - 60) < 1e-3f; }},
      {"localRotateTo", [](SceneObject* o) { return localRotateTo(o, 720, 0.5f); },
       [](SceneObject* o) { return o->localRotation() == 720.0f; }},
      {"scaleTo uniform", [](SceneObject* o) { return scaleTo(o, 2.0f, 0.5f); },
       [](SceneObject* o) { return o->localScale() == Vec3{2, 2, 2}; }},
      {"jumpTo", [](SceneObject* o) { return jumpTo(o, {6, 0, 0}, 2, 1, 0.5f); },
       [](SceneObject* o) { return Vec3::distance(o->position(), {6, 0, 0}) < 1e-3f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh child for each case keeps the value left by one tween from becoming the start of the
    // next.
    SceneObject* o = world().createObject("child", parent);
    o->setLocalPosition({2, 0, 0});
    EXPECT_TRUE(c.start(o).active());
    stepSeconds(0.5f);
    EXPECT_TRUE(c.check(o));
  }
}

TEST_F(TweenTest, JumpRisesAboveThePathAndRelativeMovesAddToTheStart) {
  SceneObject* a = obj("a");
  jumpTo(a, {4, 0, 0}, 3, 1, 1).ease(Ease::Linear);
  SceneObject* b = obj("b");
  b->setLocalPosition({5, 5, 0});
  // The target is an offset here: from (5, 5) by (1, -2) the move ends at (6, 3), passing x = 5.5
  // halfway.
  localMoveTo(b, {1, -2, 0}, 1).relative().ease(Ease::Linear);
  stepSeconds(0.5f);
  EXPECT_NEAR(a->position().x, 2, 1e-3);
  EXPECT_NEAR(a->position().y, 3, 1e-3);  // top of the single arc
  EXPECT_NEAR(b->localPosition().x, 5.5f, 1e-3);
  stepSeconds(0.5f);
  EXPECT_EQ(b->localPosition(), (Vec3{6, 3, 0}));
  EXPECT_NEAR(a->position().y, 0, 1e-3);
}

TEST_F(TweenTest, LoopsOfEachKind) {
  struct Case {
    LoopType type;
    // The x expected after 1.2 seconds, 0.2 into the second loop, and after all three. Yoyo is
    // then on its way back at 1 - 0.2 = 0.8, and ends at 1 because an odd number of loops finishes
    // forwards; Incremental adds a whole move per loop and ends at 3.
    float at1_2, atEnd;
  } cases[] = {{LoopType::Restart, 0.2f, 1}, {LoopType::Yoyo, 0.8f, 1}, {LoopType::Incremental, 1.2f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    SceneObject* o = obj();
    int steps = 0, done = 0;
    localMoveXTo(o, 1, 1).ease(Ease::Linear).loops(3, c.type).onStepComplete([&] { ++steps; }).onComplete([&] { ++done; });
    stepSeconds(1.2f);
    EXPECT_NEAR(o->localPosition().x, c.at1_2, 1e-3);
    EXPECT_EQ(steps, 1);
    stepSeconds(1.8f);
    EXPECT_NEAR(o->localPosition().x, c.atEnd, 1e-4);
    // The step callback counts the last loop too, so the third step and the completion both arrive
    // by the end.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsAndAnIncrementalSpin) {
  SceneObject* pulse = obj("pulse");
  Tween p = scaleTo(pulse, 1.5f, 0.5f).loops(kLoopForever, LoopType::Yoyo);
  SceneObject* spin = obj("spin");
  localRotateTo(spin, 180, 0.3f).ease(Ease::Linear).loops(100, LoopType::Incremental);
  stepSeconds(0.9f);
  // Three loops of 0.3 seconds at 180 degrees each; the angle keeps growing instead of wrapping at
  // 360.
  EXPECT_NEAR(spin->localRotation(), 540, 1e-2);
  stepSeconds(99.3f);
  EXPECT_TRUE(p.active());
  // The two runs add up to 100.2 seconds, which is 200.4 loops of 0.5. With 200 done, an even
  // count, the pulse is going forwards, and out-quad at 0.4 gives 1 - 0.6 * 0.6 = 0.64.
  EXPECT_EQ(p.completedLoops(), 200);
  EXPECT_NEAR(pulse->localScale().x, 1 + 0.5f * 0.64f, 1e-3);  // a forward half, 0.4 of the way
  EXPECT_NEAR(spin->localRotation(), 18000, 1e-1);
  // Only the endless pulse is left, since the spin's 100 loops ended after 30 seconds.
  EXPECT_EQ(tweens.liveTweens(), 1u);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenItBegins) {
  SceneObject* o = obj();
  localMoveXTo(o, 10, 1).ease(Ease::Linear).delay(0.5f);
  stepSeconds(0.4f);
  EXPECT_EQ(o->localPosition().x, 0);
  o->setLocalPosition({4, 0, 0});  // moved by someone else before the tween begins
  stepSeconds(0.6f);
  // The start is read when the delay ends, so half of the way from 4 to 10 is 7; a start stored at
  // creation would have given 5.
  EXPECT_NEAR(o->localPosition().x, 4 + 6 * 0.5f, 1e-3);
}

TEST_F(TweenTest, ZeroDurationsFinishAtOnceAndEndlessOnesDoNotHang) {
  SceneObject* o = obj();
  int done = 0, steps = 0;
  localMoveXTo(o, 3, 0).onComplete([&] { ++done; });
  // With no duration an unlimited number of loops would fit into one frame, so the tween has to be
  // held to one loop per step or the step would not return.
  Tween endless = scaleTo(o, 2.0f, 0).loops(-1).onStepComplete([&] { ++steps; });
  stepFrames(1);
  EXPECT_EQ(o->localPosition().x, 3);
  EXPECT_EQ(done, 1);
  stepFrames(4);
  EXPECT_TRUE(endless.active());
  EXPECT_EQ(steps, 5);  // one loop a frame
  EXPECT_EQ(o->localScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweenTest, TimeScaleZeroStandsStillUnlessUnscaled) {
  SceneObject* scaled = obj("scaled");
  SceneObject* real = obj("real");
  localMoveXTo(scaled, 1, 1).ease(Ease::Linear);
  localMoveXTo(real, 1, 1).ease(Ease::Linear).unscaled();
  // Stops scaled time only; the frames still pass, and the unscaled tween advances half a second
  // over fifteen of them.
  world().time.timeScale = 0;
  stepFrames(15);
  EXPECT_EQ(scaled->localPosition().x, 0);
  EXPECT_NEAR(real->localPosition().x, 0.5f, 1e-3);
  world().time.timeScale = 1;
  stepFrames(15);
  EXPECT_NEAR(scaled->localPosition().x, 0.5f, 1e-3);
}

TEST_F(TweenTest, KillWithoutCompletingLeavesValuesWhereTheyAre) {
  SceneObject* o = obj();
  int done = 0, killed = 0;
  Tween t = localMoveXTo(o, 10, 1).ease(Ease::Linear).onComplete([&] { ++done; }).onKill([&] { ++killed; });
  stepSeconds(0.5f);
  t.kill();
  stepSeconds(1);
  EXPECT_NEAR(o->localPosition().x, 5, 1e-3);
  EXPECT_EQ(done, 0);
  // Killing runs onKill but not onComplete, and the object stays halfway.
  EXPECT_EQ(killed, 1);
  // Completing instead jumps to the end of the last loop.
  Tween c = localMoveXTo(o, 20, 1).loops(3, LoopType::Yoyo).onComplete([&] { ++done; });
  stepSeconds(0.5f);
  c.complete();
  // Three yoyo loops finish on a forward one, so the final value is the target, 20, and not the
  // start.
  EXPECT_EQ(o->localPosition().x, 20);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(killed, 1);
}

TEST_F(TweenTest, TagsKillPausePlayAndRestartAGroup) {
  SceneObject* panda = obj("panda");
  SceneObject* other = obj("other");
  struct Tinted : Component {};
  auto* comp = other->add<Tinted>();
  // Four tweens under three kinds of tag: an object, a text and a component. The two on panda
  // share one tag, so calls with it count 2.
  localMoveXTo(panda, 10, 1).ease(Ease::Linear).tag(panda);
  scaleTo(panda, 3.0f, 1).ease(Ease::Linear).tag(panda);
  localMoveYTo(other, 10, 1).ease(Ease::Linear).tag("tutorial");
  localRotateTo(other, 90, 1).ease(Ease::Linear).tag(comp);
  stepSeconds(0.5f);

  EXPECT_EQ(pauseTweens(panda), 2);
  EXPECT_EQ(pauseTweens(std::string("tut") + "orial"), 1);  // texts match by content
  stepSeconds(0.5f);
  EXPECT_NEAR(panda->localPosition().x, 5, 1e-3);
  EXPECT_NEAR(other->localPosition().y, 5, 1e-3);
  EXPECT_NEAR(other->localRotation(), 90, 1e-3);  // its own tag was not paused

  EXPECT_EQ(playTweens(panda), 2);
  stepSeconds(0.2f);
  EXPECT_NEAR(panda->localPosition().x, 7, 1e-3);

  EXPECT_EQ(restartTweens(panda), 2);
  // Checked before another frame is stepped, so the restart itself has to write the start values
  // back.
  EXPECT_EQ(panda->localPosition().x, 0);  // back at the start at once
  EXPECT_EQ(panda->localScale().x, 1);
  stepSeconds(0.5f);
  EXPECT_NEAR(panda->localPosition().x, 5, 1e-3);

  EXPECT_EQ(killTweens(panda), 2);
  // The tutorial tween has been paused since 0.5 seconds, and a paused tween is still found by its
  // tag and counted.
  EXPECT_EQ(killTweens("tutorial"), 1);
  EXPECT_EQ(killTweens("never used"), 0);
  EXPECT_EQ(killTweens(comp), 0);  // already complete
  stepSeconds(1);
  EXPECT_NEAR(panda->localPosition().x, 5, 1e-3);
  EXPECT_NEAR(other->localPosition().y, 5, 1e-3);
  EXPECT_EQ(tweens.liveTweens(), 0u);
}

TEST_F(TweenTest, KillAllWithAndWithoutCompleting) {
  SceneObject* o = obj();
  int done = 0;
  localMoveXTo(o, 10, 1).ease(Ease::Linear).onComplete([&] { ++done; });
  TweenSequence s = sequence().append(scaleTo(o, 2.0f, 1).ease(Ease::Linear)).appendCallback([&] { ++done; });
  stepSeconds(0.5f);
  // One free tween and one sequence; the scale inside the sequence is not counted on its own.
  EXPECT_EQ(killAllTweens(), 2);
  EXPECT_FALSE(s.active());
  stepSeconds(1);
  EXPECT_NEAR(o->localPosition().x, 5, 1e-3);
  EXPECT_NEAR(o->localScale().x, 1.5f, 1e-3);
  EXPECT_EQ(done, 0);

  localMoveXTo(o, 10, 1).onComplete([&] { ++done; });
  sequence().append(scaleTo(o, 2.0f, 1)).appendCallback([&] { ++done; });
  stepFrames(1);
  // With true, both are brought to their end values and their callbacks run, which is why done
  // reaches 2 after a single frame.
  EXPECT_EQ(killAllTweens(true), 2);
  EXPECT_EQ(o->localPosition().x, 10);
  EXPECT_EQ(o->localScale().x, 2);
  EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, ADestroyedTargetStopsItsTweenSafely) {
  SceneObject* o = obj();
  SceneObject* child = world().createObject("child", o);
  int killed = 0, done = 0;
  localMoveXTo(o, 10, 1).onKill([&] { ++killed; }).onComplete([&] { ++done; });
  // Still waiting out its delay when the parent is destroyed along with this child, yet its kill
  // callback is expected as well.
  scaleTo(child, 2.0f, 1).delay(2).onKill([&] { ++killed; });
  // A delayed call moves no object of its own, so link() ties it to o and keeps it from firing
  // after o is gone.
  delayedCall(0.5f, [&] { ++done; }).link(o);
  stepSeconds(0.25f);
  world().destroy(o);
  stepSeconds(1);
  EXPECT_EQ(killed, 2);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tweens.liveTweens(), 0u);
}

TEST_F(TweenTest, AStaleHandleDoesNothingEvenAfterItsSlotIsReused) {
  SceneObject* o = obj();
  Tween old = localMoveXTo(o, 1, 0.1f);
  stepSeconds(0.2f);
  ASSERT_FALSE(old.active());
  Tween fresh = localMoveYTo(o, 1, 1).ease(Ease::Linear);
  // Stops the test unless the slot really was reused; otherwise the calls on the old handle below
  // would prove nothing about the new tween.
  ASSERT_EQ(fresh.key().index, old.key().index);  // the slot was reused
  old.kill();
  old.pause();
  old.loops(5).delay(3).onComplete([] { FAIL(); });
  EXPECT_FALSE(old.playing());
  stepSeconds(0.5f);
  EXPECT_TRUE(fresh.playing());
  EXPECT_NEAR(o->localPosition().y, 0.5f, 1e-3);
  // A default-made handle refers to no tween and must behave like a stale one.
  Tween none;
  none.kill();
  EXPECT_FALSE(none.active());
}

TEST_F(TweenTest, CallbacksMayKillCreateAndKillEverything) {
  SceneObject* o = obj();
  // Declared before it is assigned because the step callback captures it by reference, and it must
  // outlive the steps that run the callback.
  Tween self;
  int chained = 0;
  self = localMoveXTo(o, 1, 1).loops(-1).onStepComplete([&] { self.kill(); });
  // The first move ends at 0.5 seconds and its callback starts a second one on the same object,
  // which ends near 1 second, inside the 1.5 stepped below.
  localMoveYTo(o, 1, 0.5f).onComplete([&] {
    localMoveYTo(o, 2, 0.5f).onComplete([&] { ++chained; });
  });
  // The waits add up to 3.2 seconds, past the first 1.5 seconds of stepping but within the next 2.
  delayedCall(0.2f, [] { killAllTweens(); }).delay(3);
  // Made inside a callback: starts at the next frame's step.
  std::uint64_t madeIn = 0, firstStep = 0;
  delayedCall(0.1f, [&] {
    madeIn = world().time.frameCount;
    sequence().appendCallback([&] { firstStep = world().time.frameCount; });
  });
  stepSeconds(1.5f);
  EXPECT_EQ(firstStep, madeIn + 1);
  EXPECT_FALSE(self.active());
  EXPECT_EQ(o->localPosition().y, 2);
  EXPECT_EQ(chained, 1);
  // Lasts far longer than the time stepped after it, so only the delayed kill can clear it.
  scaleTo(o, 5.0f, 10);
  stepSeconds(2);
  EXPECT_EQ(tweens.liveTweens(), 0u);  // the delayed kill-all took the scale tween too
}

TEST_F(TweenTest, PunchAndShakeReturnToRestAndCombine) {
  // Punched without a shake, so that the first direction of movement can be seen; on the other
  // object the shake could hide it.
  SceneObject* alone = obj("alone");
  punchPosition(alone, {0.5f, 0, 0}, 0.75f, 2, 1);
  SceneObject* o = obj();
  o->setLocalPosition({1, 1, 0});
  punchPosition(o, {0.5f, 0, 0}, 0.75f, 2, 1);
  shakePosition(o, 2, {1, 0.5f, 0}, 10, 90, true);
  stepFrames(2);
  EXPECT_GT(alone->localPosition().x, 0.0f);  // starts towards the punch
  float farX = 0, farY = 0;
  for (int i = 0; i < 60; ++i) {
    stepFrames(1);
    farX = std::max(farX, std::fabs(o->localPosition().x - 1));
    farY = std::max(farY, std::fabs(o->localPosition().y - 1));
  }
  // At worst the two offsets add up along x: 1 from the shake and 0.5 from the punch. Along y only
  // the shake acts, with at most 0.5.
  EXPECT_LE(farX, 1.5f + 1e-3f);
  EXPECT_LE(farY, 0.5f + 1e-3f);
  // A lower bound as well, or a shake that did nothing on y would pass.
  EXPECT_GT(farY, 0.05f);
  // The 62 frames stepped outlast the two-second shake, and both offsets must have faded to
  // nothing, leaving the rest position of (1, 1).
  EXPECT_NEAR(o->localPosition().x, 1, 1e-4);
  EXPECT_NEAR(o->localPosition().y, 1, 1e-4);
  EXPECT_EQ(tweens.liveTweens(), 0u);

  punchRotation(o, 30, 0.5f);
  punchScale(o, {1, 1, 0}, 0.5f);
  stepSeconds(0.5f);
  EXPECT_NEAR(o->localRotation(), 0, 1e-4);
  EXPECT_NEAR(o->localScale().x, 1, 1e-4);
}

// A component with a colour getter and setter; fade() and colorTo() are called on it without
// passing accessors, unlike the calls for Label.
struct Tint : Component {
  Color c{0.2f, 0.4f, 0.6f, 1};
  Color color() const { return c; }
  void setColor(Color v) { c = v; }
};
// Has bare fields and no accessors, so a tween on it must be handed a getter and a setter.
struct Label : Component {
  float opacity = 1;
  Vec3 size{100, 50, 0};
};

TEST_F(TweenTest, FadeAndCustomValuesOfComponents) {
  SceneObject* o = obj();
  auto* tint = o->add<Tint>();
  auto* label = o->add<Label>();
  fade(tint, 0, 1).ease(Ease::Linear);
  tweenFloat(label, [](const Label& l) { return l.opacity; }, [](Label& l, float v) { l.opacity = v; }, 0.25f, 1)
      .ease(Ease::Linear);
  tweenVector(label, [](const Label& l) { return l.size; }, [](Label& l, Vec3 v) { l.size = v; }, Vec3{200, 60, 0}, 1)
      .ease(Ease::Linear);
  stepSeconds(0.5f);
  EXPECT_NEAR(tint->c.a, 0.5f, 1e-3);
  // Going from 1 to 0.25, the halfway value is 1 - 0.75 * 0.5 = 0.625.
  EXPECT_NEAR(label->opacity, 0.625f, 1e-3);
  EXPECT_NEAR(label->size.x, 150, 1e-2);
  EXPECT_NEAR(label->size.y, 55, 1e-3);
  tint->c.r = 0.9f;  // someone else changes the colour meanwhile
  stepSeconds(0.5f);
  // The red set by hand survives, so the fade must change alpha in the current colour and not
  // write back a whole colour saved at its start.
  EXPECT_EQ(tint->c, (Color{0.9f, 0.4f, 0.6f, 0}));
  EXPECT_EQ(label->opacity, 0.25f);

  colorTo(tint, Color{1, 1, 1, 1}, 1);
  world().destroy(tint);  // the component goes, its object stays
  stepSeconds(1);
  EXPECT_EQ(tweens.liveTweens(), 0u);
}

TEST_F(TweenTest, BadInputIsRefusedWithAnError) {
  EXPECT_FALSE(moveTo(nullptr, {1, 1, 0}, 1).active());
  EXPECT_TRUE(h.log().contains("moveTo: no object to tween"));
  SceneObject* o = obj();
  // The negative delay must count as no wait too, or the move could not be finished after a single
  // frame.
  localMoveXTo(o, 1, std::numeric_limits<float>::quiet_NaN()).delay(-3);
  stepFrames(1);
  EXPECT_EQ(o->localPosition().x, 1);  // a NaN duration counts as none
}

// Uses TEST with its own headless world because the TweenTest fixture always creates a tween
// system, and here there must be none.
TEST(TweenWithoutSystem, CallsLogAndDoNothing) {
  testkit::Headless h;
  SceneObject* o = h.world().createObject("o");
  Tween t = localMoveXTo(o, 1, 1);
  EXPECT_FALSE(t.active());
  t.kill();
  EXPECT_EQ(killAllTweens(), 0);
  EXPECT_FALSE(sequence().active());
  EXPECT_TRUE(h.log().contains("this world has no tween system"));
}

TEST_F(TweenTest, ThePoolHoldsItsReservedSizeAndGrowsPastIt) {
  SceneObject* o = obj();
  // Fills the tween pool exactly to its reserve of 1250, and adds 312 sequences, without a growth
  // message; the next tween is the first to exceed it.
  for (int i = 0; i < 1250; ++i) localMoveXTo(o, 1, 1);
  for (int i = 0; i < 312; ++i) sequence().appendInterval(1);
  EXPECT_FALSE(h.log().contains("grew"));
  Tween extra = localMoveXTo(o, 1, 1);
  // Passing the reserve is logged but not refused: the extra tween still gets a live handle.
  EXPECT_TRUE(extra.active());
  EXPECT_TRUE(h.log().contains("the tween pool grew past its reserved 1250 tweens"));
  EXPECT_EQ(tweens.liveTweens(), 1251u);
  // A little over the one-second durations, so the whole load, including the tween added after
  // growth, finishes and frees its slots.
  stepSeconds(1.1f);
  EXPECT_EQ(tweens.liveTweens(), 0u);
  EXPECT_EQ(tweens.liveSequences(), 0u);
}

}  // namespace
