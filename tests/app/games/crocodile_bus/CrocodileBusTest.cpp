// The crocodile game on its shipped scenes: the pacing in the dark, the 50th
// bat, catching only falling fish but any meat, the held and lifted finger,
// and the clean teeth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/flow/GameController.h"
#include "app/effects/Effect_Praise.h"
#include "app/effects/Sign.h"
#include "app/effects/SmoothSlider.h"
#include "app/effects/SwfSimpleAnimation.h"
#include "app/effects/SwfSimpleAnimator.h"
#include "app/games/crocodile_bus/CrocodileBus_Bat.h"
#include "app/games/crocodile_bus/CrocodileBus_Fish.h"
#include "app/games/crocodile_bus/CrocodileBus_Meat.h"
#include "app/games/crocodile_bus/CrocodileBus_Teeth.h"
#include "app/input/UserInput.h"
#include "app/kits/movement/CharacterMovement.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "app/kits/teeth/TeethGame.h"
#include "platform/clip/ClipController.h"
#include "platform/clip/FrameClip.h"
#include "platform/core/World.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "tests/testkit/app/GameSceneTest.h"

namespace {

using namespace Nuvra::Module::Core;
using namespace Bramblecove;

// Opens a shipped scene, reaches into its stage objects and steps the world by hand, so that each
// check sits at a known moment. The tests act through taps and pointer input or by setting state
// directly, then step before they read, because tweens, physics and stage changes need time to
// run. Where a later stage of the same scene is wanted, SuccessGame ends the current one and the
// test waits for the next to become active.
class CrocodileBusTest : public testkit::GameSceneTest {
 protected:
  CrocodileBusTest() : GameSceneTest(13) {}

  // Stages wait switched off until their turn, so inactive ones count.
  template <class T>
  T* Find() {
    std::vector<T*> all;
    world().findComponents(all, true);
    // Null when the scene holds none, so a test can also ask whether something made during play,
    // such as the Sign for junk, has appeared. With several matches the first one found is
    // returned.
    return all.empty() ? nullptr : all.front();
  }
  // Taps the first living spawned thing that is on the screen; false when none is.
  bool TapOneOf(InteractableObjectController& spawner) {
    // Entries can be empty or already dying while still in the list, so both are passed over. The
    // loop returns straight after its tap, so it never goes on over a list that the tap may have
    // changed.
    for (const auto& ref : spawner.activeObjects) {
      InteractableObject* io = ref.get();
      if (!io || io->IsDie) continue;
      const plat::Vec3 p = io->object().position();
      // The limits are world units around the origin: something at x = 8.7 is skipped even when
      // its y is 0, and the next entry is tried.
      if (std::fabs(p.x) > 8.5f || std::fabs(p.y) > 4.6f) continue;
      Tap(p);
      return true;
    }
    return false;
  }
};

// --- the pacing crocodile ----------------------------------------------------

class BatStageTest : public CrocodileBusTest {
 protected:
  CrocodileBus_Bat* bat = nullptr;
  plat::SceneObject* croc = nullptr;
  plat::ClipController* walk = nullptr;

  // Leaves the bat stage active with the walk clip parked on frame 0, which is not a landing
  // frame, so the crocodile stays put until a test picks a frame. The ASSERTs stop the setup
  // before a null pointer can be used.
  void SetUp() override {
    Open("CrocodileBus_1");
    auto* controller = Find<GameController>();
    ASSERT_NE(controller, nullptr);
    bat = Find<CrocodileBus_Bat>();
    ASSERT_NE(bat, nullptr);
    // Skip the walk off: the bat stage is the second.
    ASSERT_TRUE(h.stepUntil([&] { return bat->object().activeInHierarchy(); }, 30 * 5));
    croc = &bat->crocodile->object();
    walk = bat->crocodile->GetAnim("walk")->Player();
    ASSERT_NE(walk, nullptr);
    // The clip is driven by hand from here on.
    walk->gotoAndStop(0);
  }
  // Any step still in progress is killed first, since its tween would go on writing the position
  // and pull the crocodile away from x. Only x changes; height and depth stay as the scene has
  // them.
  void Place(float x, bool right) {
    plat::killTweens(croc);
    croc->setPosition({x, croc->position().y, croc->position().z});
    bat->crocodileMoveRight = right;
  }
};

TEST_F(BatStageTest, TheCrocodileStepsAtMostHalfAUnitTurningNearEitherEnd) {
  struct Case {
    float x;
    bool right;
    float endX;
    bool endRight;
  } cases[] = {
      {0.0f, true, 0.5f, true},     // a full step
      {3.7f, true, 4.0f, true},     // the last step lands on the end
      {3.95f, true, 3.45f, false},  // within 0.1 of 4: turns
      {3.85f, true, 4.0f, true},    // 0.15 away: not yet
      {-3.92f, false, -3.42f, true},
      {-3.8f, false, -4.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.x << (c.right ? " heading right" : " heading left"));
    Place(c.x, c.right);
    walk->gotoAndStop(21);
    // Long enough for the step's tween to finish, so the position read next is the end point and
    // not one on the way.
    h.stepSeconds(0.7f);
    EXPECT_FLOAT_EQ(croc->position().x, c.endX);
    EXPECT_EQ(bat->crocodileMoveRight, c.endRight);
    EXPECT_EQ(croc->localScale().x > 0, c.endRight) << "faces the way it goes";
    // Going back to frame 0 makes the next case's jump to 21 a fresh arrival on a landing frame.
    walk->gotoAndStop(0);
  }
}

TEST_F(BatStageTest, OnlyTheLandingFramesMoveItAndNoneAfterTheWin) {
  Place(0, true);
  // These are the clip's start and the neighbours of the landing frames, so a check that was one
  // frame off would show up as movement.
  for (int f : {0, 2, 20, 22, 41, 43, 62}) {
    walk->gotoAndStop(f);
    h.stepSeconds(0.4f);
  }
  EXPECT_FLOAT_EQ(croc->position().x, 0);
  // Each landing frame is held for 0.7 seconds but counts once: four landings of 0.5 take the
  // crocodile from 0 to 2.0, well short of the turn at 4.
  for (int f : {1, 21, 42, 63}) {
    walk->gotoAndStop(f);
    h.stepSeconds(0.7f);
  }
  EXPECT_FLOAT_EQ(croc->position().x, 2.0f);

  // After the win the same four frames must leave x alone. Three frames of stepping are enough to
  // show a step that had begun, even if it had not ended.
  bat->SuccessGame();
  const float x = croc->position().x;
  for (int f : {1, 21, 42, 63}) {
    walk->gotoAndStop(f);
    h.stepFrames(3);
  }
  EXPECT_FLOAT_EQ(croc->position().x, x);
}

TEST_F(BatStageTest, TheFiftiethBatLightsThePlaceUpOnceAndTheStageEndsTwelveSecondsLater) {
  InteractableObjectController* spawner = bat->interactableController.get();
  ASSERT_NE(spawner, nullptr);
  Saporina::SmoothSlider* bar = bat->slider.get();
  ASSERT_TRUE(h.stepUntil([&] {
    // The count can pass the maximum, because bats tapped later still add to it. Without this
    // guard a tap made when the count already stands at the maximum could push it past, and the
    // equality below would then never hold.
    if (bat->curBatCount < CrocodileBus_Bat::MAX_BAT_COUNT) TapOneOf(*spawner);
    return bat->curBatCount == CrocodileBus_Bat::MAX_BAT_COUNT;
  }, 30 * 120));
  EXPECT_TRUE(bat->isSuccess);
  EXPECT_FALSE(spawner->IsPlaying());
  // The bar slides to its value, so it gets half a second before it is read as full.
  h.stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(bar->Value(), 1.0f);

  // A bat still about can be tapped: it flies off, and nothing starts again.
  const std::size_t left = spawner->activeObjects.size();
  h.stepSeconds(1);
  EXPECT_LE(spawner->activeObjects.size(), left) << "no new bats";
  // Whether a bat is still on the screen depends on the run, so this check applies only when one
  // could be tapped. The count goes up by one, while the flash and the dark overlay below must
  // still appear once.
  if (TapOneOf(*spawner)) {
    EXPECT_EQ(bat->curBatCount, CrocodileBus_Bat::MAX_BAT_COUNT + 1);
  }

  // With the 0.5 and 1 second steps before it, this reaches about 6.5 seconds after the win: the
  // lights are on but the stage is still open. The last 6 seconds bring it to about 12.5, just
  // past the twelve the stage takes.
  h.stepSeconds(5);
  EXPECT_EQ(Played("croc_flash"), 1);
  std::vector<plat::Image*> overlays;
  world().findComponents(overlays);
  int dark = 0;
  for (plat::Image* i : overlays) dark += i->object().name() == "Dark Canvas";
  EXPECT_EQ(dark, 1);
  EXPECT_TRUE(bat->partialDarkObj->object().activeInHierarchy());
  EXPECT_TRUE(bat->crocodile->curAnim() && bat->crocodile->curAnim()->animName == "light");
  EXPECT_FALSE(bat->IsComplete());
  h.stepSeconds(6);
  EXPECT_TRUE(bat->IsComplete());
}

// --- catching -----------------------------------------------------------------

class CatchTest : public CrocodileBusTest {
 protected:
  // A food item sitting in the catch zone and moving up.
  InteractableObject* RisingFoodInZone(CrocodileBus_Catch& stage) {
    InteractableObjectController* spawner = stage.interactableController.get();
    InteractableObject* item = spawner->CreateNewObject(spawner->objectTemplate.get());
    item->isCorrect = true;
    h.stepFrames(1);  // its mover has started
    const plat::Vec3 zone = stage.characterMovement->object().position();
    item->object().setPosition({zone.x, zone.y, 0});
    item->object().get<plat::RigidBody>()->setVelocity({0, 3});
    return item;
  }
};

TEST_F(CatchTest, AFishRisingThroughTheMouthIsNotCaughtButRisingMeatIs) {
  Open("CrocodileBus_2");
  auto* fish = Find<CrocodileBus_Fish>();
  ASSERT_TRUE(fish && fish->object().activeInHierarchy());
  fish->interactableController->Stop();
  plat::Ref<InteractableObject> rising(RisingFoodInZone(*fish));
  h.stepFrames(1);
  EXPECT_TRUE(rising) << "still rising: not caught";
  EXPECT_EQ(fish->CaughtFood(), 0);
  auto* jaw = fish->characterMovement->object().getInChildren<plat::ClipController>();
  ASSERT_NE(jaw, nullptr);
  EXPECT_FALSE(jaw->isPlaying()) << "the mouth waits open";
  // Only the direction changes here; the item is still in the zone. That makes the sign of the
  // vertical speed the one thing that decides between the two results.
  rising->object().get<plat::RigidBody>()->setVelocity({0, -1});
  h.stepFrames(1);
  EXPECT_FALSE(rising) << "falling now: caught";
  EXPECT_EQ(fish->CaughtFood(), 1);
  EXPECT_TRUE(jaw->isPlaying()) << "and the jaw snaps shut on it";
  ASSERT_TRUE(h.stepUntil([&] { return !jaw->isPlaying(); }, 30 * 2));
  EXPECT_EQ(jaw->object().get<plat::FrameClip>()->currentFrame(), jaw->object().get<plat::FrameClip>()->frameCount() - 1)
      << "open again";

  // Ends the fish stage early so the meat stage in the same scene takes its turn. The meat is
  // caught on its first frame in the zone while its speed is still upward, the very case the fish
  // stage refused.
  fish->SuccessGame();
  auto* meat = Find<CrocodileBus_Meat>();
  ASSERT_TRUE(h.stepUntil([&] { return meat->object().activeInHierarchy(); }, 30 * 5));
  meat->interactableController->Stop();
  plat::Ref<InteractableObject> up(RisingFoodInZone(*meat));
  h.stepFrames(1);
  EXPECT_FALSE(up);
  EXPECT_EQ(meat->CaughtFood(), 1);
}

TEST_F(CatchTest, JunkShowsTheWrongSignAndFillsNothing) {
  Open("CrocodileBus_2");
  auto* fish = Find<CrocodileBus_Fish>();
  fish->interactableController->Stop();
  InteractableObject* junk = RisingFoodInZone(*fish);
  // The helper marks the item as correct, so the mark is taken back before it next meets the
  // stage. It is also sent downwards, since a rising item would be ignored here whether it was
  // junk or not.
  junk->isCorrect = false;
  junk->object().get<plat::RigidBody>()->setVelocity({0, -1});
  h.stepFrames(1);
  EXPECT_NE(Find<Sign>(), nullptr);
  EXPECT_FALSE(fish->characterMovement->object().getInChildren<plat::ClipController>()->isPlaying()) << "junk is not eaten";
  // The bar moves over time, so a fill started by mistake would have half a second to show.
  h.stepSeconds(0.5f);
  EXPECT_EQ(fish->slider->Value(), 0);
  EXPECT_EQ(fish->CaughtFood(), 0);
}

TEST_F(CatchTest, TheCatcherFollowsTheHeldFingerAndKeepsTheLastPointWhenItLifts) {
  Open("CrocodileBus_2");
  auto* fish = Find<CrocodileBus_Fish>();
  CharacterMovement* catcher = fish->characterMovement.get();
  plat::SceneObject& c = catcher->object();
  const float y = c.position().y;
  input.pressAtWorld(plat::PointerKind::Touch, 1, {5, 1, 0});
  h.stepSeconds(0.3f);
  EXPECT_GT(c.position().x, 0.5f) << "walking to the finger";
  EXPECT_GT(c.localScale().x, 0) << "facing right";
  input.moveAtWorld(plat::PointerKind::Touch, 1, {-3, 2, 0});
  h.stepSeconds(0.3f);
  EXPECT_LT(c.localScale().x, 0) << "turned to follow the finger left";
  // The finger lifts at -3 and nothing is pressed afterwards, so reaching -3 shows that the last
  // point is kept as the goal. The catcher stops once it is within MOVEMENT_THRESHOLD, hence that
  // tolerance and not an exact match.
  input.releaseAtWorld(plat::PointerKind::Touch, 1, {-3, 2, 0});
  h.stepSeconds(3);
  EXPECT_NEAR(c.position().x, -3, CharacterMovement::MOVEMENT_THRESHOLD + 0.01f);
  // The finger was held at y = 1 and then y = 2, and neither may change the catcher's height.
  EXPECT_FLOAT_EQ(c.position().y, y) << "it keeps to the bank";
  EXPECT_EQ(catcher->curState(), CharacterMovement::ECharacterMovementState::Idle);
  EXPECT_GT(Played("croc_water"), 0);
}

// --- the teeth ------------------------------------------------------------------

TEST_F(CrocodileBusTest, KnockingEveryGermOffMakesTheFriendsDanceAndEndsTheStage) {
  Open("CrocodileBus_3");
  auto* teeth = Find<CrocodileBus_Teeth>();
  ASSERT_TRUE(teeth && teeth->object().activeInHierarchy());
  InteractableObjectController* germs = teeth->teethGame->InteractableController();
  ASSERT_GT(germs->activeObjects.size(), 0u);
  // The start values lie beyond any position in the scene, so the first germ replaces both and the
  // loop ends with the leftmost and rightmost x.
  float left = 1e9f, right = -1e9f;
  for (const auto& g : germs->activeObjects) {
    left = std::min(left, g->object().position().x);
    right = std::max(right, g->object().position().x);
  }
  EXPECT_GT(right - left, 4.0f) << "the germs start all over the teeth, not in one heap";
  // One germ at most is tapped at each check, and a check that finds none simply lets the world go
  // on. Completion is asked of the teeth game itself, because the stage around it ends later.
  ASSERT_TRUE(h.stepUntil([&] {
    TapOneOf(*germs);
    return teeth->teethGame->IsComplete();
  }, 30 * 120));
  EXPECT_GT(Played("croc_hammer"), 0);
  EXPECT_EQ(Played("/teeth_tovik"), 1);
  EXPECT_NE(world().findComponent<Nuvra::Effect_Praise>(), nullptr) << "a praise ribbon";
  for (const auto& a : teeth->characters) EXPECT_EQ(a->curAnim()->animName, "finish");
  // The times add up from the last germ: the praise word has been said by 3.5 seconds, the stage
  // is still open at 3.8 and is complete by 4.1.
  h.stepSeconds(3.5f);
  EXPECT_EQ(Played("/great"), 1) << "its word said after Tovik's";
  h.stepSeconds(0.3f);
  EXPECT_FALSE(teeth->IsComplete());
  h.stepSeconds(0.3f);
  EXPECT_TRUE(teeth->IsComplete());
}

}  // namespace
