/*
 * Builds tween sequences, steps a headless world at thirty frames a second, and checks both the
 * object values and the order of callbacks. Most callbacks come from the fixture's note(), which
 * records a label with the frame it ran on, so one list of events shows order and timing together.
 * The later tests cover what ends or blocks a sequence: tags, destroyed objects, callbacks that
 * kill, and changes made after the start.
 */
#include <gtest/gtest.h>

#include "tests/platform/tween/TweenFixture.h"

namespace {

using namespace plat;
using tweentest::TweenTest;
using Events = std::vector<std::string>;

TEST_F(TweenTest, AppendJoinInsertIntervalAndCallbacksRunInTimeOrder) {
  SceneObject* o = obj();
  TweenSequence s = sequence();
  s.appendCallback(note("begin"))
      .append(localMoveXTo(o, 1, 1).ease(Ease::Linear).onComplete(note("moved")))
      .join(scaleTo(o, 2.0f, 0.5f).ease(Ease::Linear).onComplete(note("scaled")))
      .appendInterval(0.5f)
      .appendCallback(note("after interval"))
      .insert(0.2f, localRotateTo(o, 90, 0.2f).ease(Ease::Linear).onComplete(note("turned")))
      .insertCallback(0.3f, note("inserted"))
      .onStepComplete(note("loop"))
      .onComplete(note("done"));
  // The one-second move plus the half-second interval give 1.5; the joined scale and the inserted
  // items lie inside that span and add nothing.
  EXPECT_FLOAT_EQ(s.duration(), 1.5f);
  stepSeconds(0.5f);
  EXPECT_NEAR(o->localPosition().x, 0.5f, 1e-3);
  EXPECT_NEAR(o->localScale().x, 2, 1e-3);
  EXPECT_NEAR(o->localRotation(), 90, 1e-3);
  stepSeconds(1.5f);
  // Frames are seconds times 30: the insert at 0.2 lasting 0.2 ends at 0.4, frame 12, and the
  // scale joined to the move's start ends at 0.5, frame 15. At frame 45 the last item runs before
  // the step callback, and that before completion.
  EXPECT_EQ(events, (Events{"begin@1", "inserted@9", "turned@12", "scaled@15", "moved@30", "after interval@45",
                            "loop@45", "done@45"}));
  EXPECT_FALSE(s.active());
  EXPECT_EQ(tweens.liveTweens(), 0u);
}

TEST_F(TweenTest, ALongFrameStillRunsEveryItemInOrder) {
  SceneObject* o = obj();
  sequence()
      .appendCallback(note("a"))
      .append(localMoveXTo(o, 5, 0.1f).onComplete(note("move")))
      .appendCallback(note("b"))
      .append(localMoveYTo(o, 5, 0.1f))
      .appendCallback(note("c"));
  // One step of a full second covers the whole 0.2-second sequence, so the events share frame 30
  // and only their order tells them apart.
  world().step(1.0f);
  EXPECT_EQ(events, (Events{"a@30", "move@30", "b@30", "c@30"}));
  EXPECT_EQ(o->localPosition(), (Vec3{5, 5, 0}));
}

TEST_F(TweenTest, ARestartingSequenceRunsItsStepsEveryLoop) {
  // The hand-guide shape: place, wait, move, hide, wait, again.
  SceneObject* hand = obj("hand");
  int shows = 0;
  TweenSequence s = sequence();
  s.appendCallback([&] {
     ++shows;
     hand->setLocalPosition({0, 0, 0});
   })
      .appendInterval(0.5f)
      .append(localMoveXTo(hand, 4, 1).ease(Ease::Linear))
      .appendCallback(note("hide"))
      .appendInterval(0.5f)
      .loops(kLoopForever)
      .delay(1);
  stepSeconds(0.9f);
  EXPECT_EQ(shows, 0);  // the start delay
  stepSeconds(1.1f);
  EXPECT_EQ(shows, 1);
  // Two seconds in all, less the delay of 1 and the interval of 0.5, leaves the linear move half
  // done: 4 * 0.5 = 2.
  EXPECT_NEAR(hand->localPosition().x, 2, 1e-3);
  stepSeconds(1.0f);  // 2 s into the sequence: the second loop begins
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(hand->localPosition().x, 0);
  stepSeconds(4.0f);
  EXPECT_EQ(shows, 4);
  EXPECT_EQ(s.completedLoops(), 3);
  // The hide step sits 1.5 seconds into each two-second loop, so with the delay it falls at 2.5,
  // 4.5 and 6.5 seconds.
  EXPECT_EQ(events, (Events{"hide@75", "hide@135", "hide@195"}));
}

TEST_F(TweenTest, ABackAndForthSequenceRetracesAndRunsTurningItemsOnce) {
  SceneObject* o = obj();
  sequence()
      .appendCallback(note("start"))
      .append(localMoveXTo(o, 1, 0.5f).ease(Ease::Linear))
      .append(localMoveXTo(o, 3, 0.5f).ease(Ease::Linear))
      .appendCallback(note("end"))
      .loops(3, LoopType::Yoyo);
  stepSeconds(1.3f);  // 0.3 into the backward loop: second move, 0.2 from its start
  // Running backwards, 0.3 before the end is 0.7 on the sequence's own clock, so x = 1 + 2 * (0.2
  // / 0.5) = 1.8.
  EXPECT_NEAR(o->localPosition().x, 1.8f, 1e-3);
  stepSeconds(0.5f);
  EXPECT_NEAR(o->localPosition().x, 0.4f, 1e-3);
  stepSeconds(1.2f);
  EXPECT_EQ(o->localPosition().x, 3);
  // An item lying exactly on a turning point runs once for the turn, not once per direction: "end"
  // at frame 30 closes the first loop and is not repeated as the second sets off.
  EXPECT_EQ(events, (Events{"start@1", "end@30", "start@60", "end@90"}));
}

TEST_F(TweenTest, SequenceTagsPauseRestartAndKillWithoutCompleting) {
  SceneObject* c = obj("character");
  int done = 0;
  sequence()
      .append(localMoveXTo(c, 10, 1).ease(Ease::Linear))
      .appendCallback([&] { ++done; })
      .append(localMoveXTo(c, 0, 1).ease(Ease::Linear))
      .tag(c)
      .loops(-1);
  stepSeconds(1.5f);
  EXPECT_NEAR(c->localPosition().x, 5, 1e-3);
  // The tag is on the sequence, so the count is one although it holds two moves.
  EXPECT_EQ(pauseTweens(c), 1);
  stepSeconds(1);
  EXPECT_NEAR(c->localPosition().x, 5, 1e-3);
  EXPECT_EQ(playTweens(c), 1);
  stepSeconds(0.2f);
  EXPECT_NEAR(c->localPosition().x, 3, 1e-3);
  EXPECT_EQ(restartTweens(c), 1);
  EXPECT_EQ(c->localPosition().x, 0);  // rewound to where it began
  stepSeconds(0.5f);
  EXPECT_NEAR(c->localPosition().x, 5, 1e-3);
  // Still one: rewinding does not run the callback again, and the replay has only reached 0.5 of
  // the 1 second before it.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(killTweens(c), 1);
  stepSeconds(2);
  EXPECT_NEAR(c->localPosition().x, 5, 1e-3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tweens.liveTweens(), 0u);
  EXPECT_EQ(tweens.liveSequences(), 0u);
}

TEST_F(TweenTest, ASequenceWhoseObjectIsDestroyedStopsBeforeItsLaterSteps) {
  SceneObject* panda = obj("panda");
  int later = 0, killed = 0;
  sequence()
      .append(localMoveYTo(panda, 1, 0.8f))
      .appendInterval(1.2f)
      .append(localMoveYTo(panda, 0, 0.8f))
      .appendCallback([&] { ++later; })
      .onKill([&] { ++killed; });
  stepSeconds(1);
  // At one second the sequence is inside its interval, with neither move running on the object,
  // yet the loss must still end it.
  world().destroy(panda);
  stepSeconds(3);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(tweens.liveSequences(), 0u);
  EXPECT_EQ(tweens.liveTweens(), 0u);
}

TEST_F(TweenTest, ACallbackMayEndItsOwnSequenceOrEverything) {
  SceneObject* o = obj();
  TweenSequence s = sequence();
  s.appendCallback(note("first"))
      .appendCallback([&] { s.kill(); })
      .appendCallback(note("never"))
      .append(localMoveXTo(o, 1, 1));
  sequence()
      .appendInterval(0.5f)
      .appendCallback([&] {
        killAllTweens();
        // The slot just freed may be reused at once.
        sequence().append(localMoveYTo(o, 2, 0.5f)).appendCallback(note("new"));
      })
      .appendCallback(note("never either"));
  stepSeconds(1.5f);
  // The replacement is made on frame 15 and takes its first step on frame 16, so its 0.5 seconds,
  // fifteen frames, finish on frame 30.
  EXPECT_EQ(events, (Events{"first@1", "new@30"}));
  EXPECT_EQ(o->localPosition(), (Vec3{0, 2, 0}));

  // Completing runs the callbacks still ahead; one that replaces the sequence
  // (in the slot just freed) leaves the replacement alone.
  TweenSequence fresh;
  TweenSequence c = sequence().appendInterval(1).appendCallback([&] {
    killAllTweens();
    fresh = sequence().appendInterval(5);
  });
  stepFrames(1);
  c.complete();
  // The handle c must read as ended even though its old slot may now hold the sequence that fresh
  // refers to.
  EXPECT_FALSE(c.active());
  EXPECT_TRUE(fresh.active());
}

TEST_F(TweenTest, ASequenceRefusesChangesOnceItRunsAndTweensCannotBeShared) {
  SceneObject* o = obj();
  Tween move = localMoveXTo(o, 1, 1);
  TweenSequence a = sequence().append(move);
  TweenSequence b = sequence().append(move);  // already in a
  // The refused append leaves b empty, so its duration stays 0.
  EXPECT_FLOAT_EQ(b.duration(), 0);
  move.pause();  // a tween inside a sequence follows the sequence
  EXPECT_TRUE(move.playing());
  stepFrames(1);
  a.append(scaleTo(o, 2.0f, 1)).appendInterval(5);
  // Both late additions are dropped, leaving only the one-second move.
  EXPECT_FLOAT_EQ(a.duration(), 1);
  EXPECT_EQ(h.log().count("a tween belongs to one sequence at most"), 1u);
  EXPECT_EQ(h.log().count("a tween sequence that has started takes no more items"), 1u);
  a.complete();
  EXPECT_EQ(o->localPosition().x, 1);
  EXPECT_FALSE(move.active());
}

}  // namespace
