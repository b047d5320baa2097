/*
 * Steps a small world frame by frame and checks how a character walks to a destination and how a
 * walker and a wide background share sideways movement. The CharacterMovement tests set fields on
 * a live mover, step frames, then compare the states and offsets its events delivered with the
 * object's position. The ConnectTargetToBG tests step no frames: they call MoveTarget directly and
 * read back both objects, the box and the recorded state changes. The numbers rest on frames of
 * 1/30 s and on a screen 10 units wide around x = 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/kits/movement/CharacterMovement.h"
#include "app/kits/movement/ConnectTargetToBG.h"
#include "tests/app/kits/KitsMotionFixture.h"

namespace kits_motion {
namespace {

using State = CharacterMovement::ECharacterMovementState;

class CharacterMovementTest : public KitsMotionTest {
 protected:
  plat::SceneObject* obj = world().createInactiveObject("Croc");
  CharacterMovement* mover = nullptr;
  std::vector<State> states;
  std::vector<plat::Vec3> offsets;

  CharacterMovementTest() {
    // The position is set while the object is still inactive, so the mover wakes at (1, 1, 0) and
    // takes that as its first destination. Placing it after activation would leave a destination
    // elsewhere.
    obj->setPosition({1, 1, 0});
    mover = obj->add<CharacterMovement>();
    obj->setActive(true);
    mover->characterStateChanged.add([this](State s) { states.push_back(s); });
    mover->moved.add([this](plat::Vec3 d) { offsets.push_back(d); });
  }
};

TEST_F(CharacterMovementTest, StartsIdleOnItselfAndANearDestinationNeverStartsAWalk) {
  EXPECT_EQ(mover->destination, (plat::Vec3{1, 1, 0}));
  EXPECT_EQ(mover->curState(), State::Idle);
  // 0.09 away, just inside the 0.1 at which the mover counts as arrived, so neither a state change
  // nor an offset may be reported.
  mover->SetDestination({1.09f, 1, 0});
  h.stepFrames(10);
  EXPECT_TRUE(states.empty());
  EXPECT_TRUE(offsets.empty());
  EXPECT_EQ(obj->position(), (plat::Vec3{1, 1, 0}));
}

TEST_F(CharacterMovementTest, WalksAtItsSpeedReportingTheOffsetBeforeEachStepAndRestsNearTheGoal) {
  mover->movementSpeed = 3;
  mover->SetDestination({-2, 1, 0});
  h.stepFrames(1);
  ASSERT_EQ(states, (std::vector<State>{State::Move}));
  ASSERT_EQ(offsets.size(), 1u);
  EXPECT_NEAR(offsets[0].x, -3.0f, 1e-5f) << "measured before the step: its sign is the walking direction";
  // One frame covers 3 / 30 = 0.1 units, while the offset above is still the full -3 because it is
  // taken before the step.
  EXPECT_NEAR(obj->position().x, 1 - 0.1f, 1e-5f);
  // Three units at 0.1 a frame need about 30 frames; the other 30 show that the mover stays at
  // rest and does not swing around the goal.
  h.stepFrames(60);
  EXPECT_EQ(states, (std::vector<State>{State::Move, State::Idle}));
  EXPECT_EQ(mover->curState(), State::Idle);
  EXPECT_LE(std::fabs(obj->position().x + 2), 0.1f + 1e-5f);
  for (const plat::Vec3& d : offsets) EXPECT_LT(d.x, 0);
}

TEST_F(CharacterMovementTest, ConstraintsZeroTheFrozenAxes) {
  struct Case {
    ETransformConstraints c;
    plat::Vec3 want;
  } cases[] = {
      {ETransformConstraints::None, {2, 3, 4}},
      {ETransformConstraints::FreezePositionX, {0, 3, 4}},
      {ETransformConstraints::FreezePositionY, {2, 0, 4}},
      {ETransformConstraints::FreezePositionZ, {2, 3, 0}},
      {ETransformConstraints::FreezeRotationZ, {2, 3, 4}},
      {ETransformConstraints::FreezeRotation, {2, 3, 4}},
      {ETransformConstraints::FreezePosition, {0, 0, 0}},
      {ETransformConstraints::FreezeAll, {0, 0, 0}},
  };
  // From (1, 1, 0) this gives the offset (2, 3, 4): three different non-zero values, so a wrongly
  // zeroed axis shows. No frame is stepped in the loop, so each case starts from the same offset.
  mover->SetDestination({3, 4, 4});
  for (const Case& c : cases) {
    mover->constraints = c.c;
    EXPECT_EQ(mover->ConstrainedOffset(), c.want) << static_cast<int>(c.c);
  }
}

TEST_F(CharacterMovementTest, FrozenYWalksSidewaysAndArrivesOnTheHorizontalOffset) {
  mover->constraints = ETransformConstraints::FreezePositionY;
  // The raw offset is (1.5, 5, 0). With y frozen, arrival has to be judged on the 1.5 alone, or
  // the walk would never end.
  mover->SetDestination({2.5f, 6, 0});
  h.stepFrames(30);
  EXPECT_FLOAT_EQ(obj->position().y, 1.0f);
  EXPECT_LE(std::fabs(obj->position().x - 2.5f), 0.1f + 1e-5f);
  EXPECT_EQ(mover->curState(), State::Idle) << "arrived although the touch was far above";
}

TEST_F(CharacterMovementTest, StepsFollowItsRotationButNotAFlipOfItsScale) {
  obj->setLocalScale({-1, 1, 1});
  mover->SetDestination({4, 1, 0});
  h.stepFrames(1);
  EXPECT_GT(obj->position().x, 1.0f) << "a flipped character still walks to its goal";
  // After a quarter turn the step goes along world y although the goal lies to the right: the step
  // is applied in the character's own axes.
  obj->setRotation(90);
  const plat::Vec3 before = obj->position();
  h.stepFrames(1);
  EXPECT_NEAR(obj->position().x, before.x, 1e-4f);
  EXPECT_GT(obj->position().y, before.y) << "its own x axis points up";
}

class ConnectTargetToBGTest : public KitsMotionTest {
 protected:
  using BG = ConnectTargetToBG::EBGState;
  plat::SceneObject* walker = world().createObject("Walker");
  plat::SceneObject* bg = world().createObject("BG");
  std::vector<BG> changes;

  // A background 30 wide whose left edge is just inside the screen (10 wide).
  ConnectTargetToBG Link() {
    // The box spans 10.1 - 15 = -4.9 to 25.1 and the screen -5 to 5, so the link starts at
    // LeftBound. The listener captures the fixture and not the local link, so it stays valid when
    // the link is returned by value.
    bg->setPosition({10.1f, 0, 0});
    ConnectTargetToBG link(walker, bg, 10, Bounds3{{10.1f, 0, 0}, {30, 10, 0}});
    link.onBGStateChanged.add([this](BG s) { changes.push_back(s); });
    return link;
  }
};

TEST_F(ConnectTargetToBGTest, StatesFollowTheEdgesOfTheBox) {
  // Half the box is 15 and half the screen 5. A centre of 10.01 puts the left edge at -4.99,
  // inside the screen, hence LeftBound; 10 puts it exactly on -5, which still counts as Middle.
  // The right side mirrors this at -10.
  struct Case {
    float centerX;
    BG want;
  } cases[] = {{10.01f, BG::LeftBound}, {10, BG::Middle}, {0, BG::Middle}, {-10, BG::Middle}, {-10.01f, BG::RightBound}};
  for (const Case& c : cases) {
    ConnectTargetToBG link(walker, bg, 10, Bounds3{{c.centerX, 0, 0}, {30, 10, 0}});
    EXPECT_EQ(link.State(), c.want) << c.centerX;
  }
  ConnectTargetToBG narrow(walker, bg, 10, Bounds3{{0, 0, 0}, {8, 10, 0}});
  EXPECT_EQ(narrow.State(), BG::LeftBound) << "both edges inside: the left one counts";
}

TEST_F(ConnectTargetToBGTest, WalkingRightStopsShortOfTheCentreWhileTheBackgroundScrollsToItsRightBound) {
  walker->setPosition({-3, 0, 0});
  ConnectTargetToBG link = Link();
  for (int i = 0; i < 29; ++i) link.MoveTarget(0.1f);  // -3 + 2.9 stays left of the line
  EXPECT_NEAR(walker->position().x, -0.1f, 1e-4f);
  EXPECT_FLOAT_EQ(bg->position().x, 10.1f);
  EXPECT_EQ(link.State(), BG::LeftBound);
  link.MoveTarget(0.2f);  // would cross: the background moves instead
  EXPECT_NEAR(walker->position().x, -0.1f, 1e-4f);
  // The walker would have gone from -0.1 to 0.1, so the background takes the 0.2 the other way.
  // Its left edge is now at -5.1, outside the screen, which raises Middle.
  EXPECT_NEAR(bg->position().x, 9.9f, 1e-4f);
  EXPECT_EQ(changes, (std::vector<BG>{BG::Middle}));
  EXPECT_NEAR(link.bgBounds.center.x, 9.9f, 1e-4f);
  int steps = 0;
  // From 9.9 to just under -10 takes about 100 steps of 0.2; the cap turns a link that never
  // reaches the bound into a failure instead of a hang.
  while (link.State() != BG::RightBound && steps < 1000) {
    link.MoveTarget(0.2f);
    ++steps;
  }
  EXPECT_EQ(changes, (std::vector<BG>{BG::Middle, BG::RightBound}));
  EXPECT_NEAR(walker->position().x, -0.1f, 1e-4f);
  link.MoveTarget(0.2f);
  EXPECT_NEAR(walker->position().x, 0.1f, 1e-4f) << "at the right bound the character walks on across";
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ConnectTargetToBGTest, StartingOnTheLineOrAtTheLeftBoundMovesTheCharacter) {
  walker->setPosition({0, 0, 0});
  ConnectTargetToBG link = Link();
  link.MoveTarget(0.5f);
  EXPECT_FLOAT_EQ(walker->position().x, 0.5f) << "a step from the centre line moves the target";
  link.MoveTarget(-1.0f);  // crosses while the background is at its left bound
  EXPECT_FLOAT_EQ(walker->position().x, -0.5f);
  EXPECT_FLOAT_EQ(bg->position().x, 10.1f);
  EXPECT_TRUE(changes.empty());
}

TEST_F(ConnectTargetToBGTest, ABackgroundSpritesBoxIsWhereItIsDrawn) {
  bg->setPosition({3, 1, 0});
  bg->setLocalScale({2, 1, 1});
  auto* sprite = bg->add<plat::Sprite>(Solid(1000, 400));  // 10 x 4 units, centred
  const Bounds3 b = ConnectTargetToBG::BoundsOf(*sprite);
  EXPECT_NEAR(b.center.x, 3, 1e-4f);
  EXPECT_NEAR(b.center.y, 1, 1e-4f);
  EXPECT_NEAR(b.size.x, 20, 1e-4f);
  EXPECT_NEAR(b.size.y, 4, 1e-4f);
}

TEST_F(ConnectTargetToBGTest, AppendingWidensTheFarEdgeAndRecentresOnTheBackground) {
  ConnectTargetToBG link = Link();
  bg->setPosition({12, 0, 0});  // a box not centred on the background shifts once, as documented
  // The left edge stays 15 left of the background, at -3, and the right edge goes to 12 + 15 + 4 =
  // 31. That makes the width 34, the centre 14 and the offset from the background 2.
  link.AppendBGBounds({4, 0, 0});
  EXPECT_FLOAT_EQ(link.bgBounds.size.x, 34);
  EXPECT_FLOAT_EQ(link.bgBounds.center.x, 14);
  EXPECT_FLOAT_EQ(link.bgBounds.min().x, -3);
  EXPECT_EQ(link.State(), BG::LeftBound);
  EXPECT_FLOAT_EQ(link.offsetBoundsFromBG.x, 2);
  link.AppendBGBounds({2, 0, 0});
  EXPECT_FLOAT_EQ(link.bgBounds.max().x, 12 + 3 + 18);
  EXPECT_FLOAT_EQ(link.bgBounds.min().x, -3) << "the left edge keeps its place relative to the background";
}

}  // namespace
}  // namespace kits_motion
