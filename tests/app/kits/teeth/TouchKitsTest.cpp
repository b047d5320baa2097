// The teeth, cutting and bubble kits, played through pointer events on their
// development scenes (drawn off-screen; a few screenshots are kept in
// "kits_teeth_screens" under the working folder) and on small fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/dev/DevTypes.h"
#include "app/effects/SimpleSwfAnimationSwitcher.h"
#include "app/input/UserInput.h"
#include "app/kits/bubble/Bubble.h"
#include "app/kits/bubble/BubbleGame.h"
#include "app/dev/BubbleGameDemo.h"
#include "app/kits/teeth/Cutting.h"
#include "app/kits/teeth/IngredientAction.h"
#include "app/kits/spawner/InteractableObject.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "app/kits/teeth/Mover_Teeth.h"
#include "app/kits/teeth/TeethGame.h"
#include "app/registry/AppRegistry.h"
#include "platform/clip/SkeletalFigure.h"
#include "platform/core/Random.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/TweenSystem.h"
#include "tests/testkit/app/ShellTest.h"

namespace {

using namespace Nuvra::Module::Core;

// Each test drives one world by hand: the loader fills it from a scene, or the test builds objects
// itself, then pointer events go in at world positions and stepped frames let the game answer.
// Nothing advances between steps, so a check sees exactly the state the last stepped frame left.
class TouchKitsTest : public testkit::ShellTest {
 protected:
  plat::TweenSystem tweens{world()};
  plat::OffscreenSurface surface{960, 540};
  plat::RenderSystem render{world()};
  plat::SceneLoader loader{world()};
  // A reference to the one shared instance, unlike the systems above, which are built anew for
  // each test.
  plat::PointerInput& input = plat::PointerInput::instance();
  std::filesystem::path shots = testkit::artefactDir("kits_teeth_screens");

  // Types are registered here so that they are known before a test body loads a scene naming them.
  // The fixed seed keeps the random draws the same from run to run.
  TouchKitsTest() {
    plat::Resources::setRoots(plat::Resources::defaultRoots());
    Bramblecove::RegisterAllTypes(plat::types());
    Bramblecove::RegisterDevTypes(plat::types());  // the kits' scenes are development scenes
    render.setSurface(&surface);
    plat::Random::seed(11);
    std::filesystem::create_directories(shots);
  }

  // Steps a frame first so that the picture shows the result of the latest input. A shot therefore
  // also moves the game on by one frame.
  void Shot(const std::string& name) {
    h.stepFrames(1);
    EXPECT_TRUE(surface.savePng(shots / (name + ".png"))) << name;
  }
  // Press and release each get a frame of their own, so the game sees the touch down before it
  // sees it lifted. One tap costs two frames, during which moving targets go on moving.
  void Tap(plat::Vec3 at) {
    input.pressAtWorld(plat::PointerKind::Touch, 0, at);
    h.stepFrames(1);
    input.releaseAtWorld(plat::PointerKind::Touch, 0, at);
    h.stepFrames(1);
  }
  template <class T>
  T* Find() {
    return world().findComponent<T>();
  }
  plat::SceneObject* Done() { return world().findObject("Done"); }
};

// ---------------------------------------------------------------- teeth

TEST_F(TouchKitsTest, TeethAreCleanedByTwoHammerTapsPerGermAndCompleteOnce) {
  loader.loadNow("dev/Teeth");
  auto* game = Find<TeethGame>();
  ASSERT_NE(game, nullptr);
  h.stepFrames(2);
  InteractableObjectController* spawner = game->InteractableController();
  ASSERT_NE(spawner, nullptr);
  ASSERT_EQ(spawner->activeObjects.size(), 8u);
  // Germs must start within the bounds of this collider; only x and y are compared, depth plays no
  // part.
  const plat::Rect2 area = world().findObject("Teeth")->find("GermArea")->get<plat::BoxCollider>()->bounds();
  for (const auto& g : spawner->activeObjects) {
    const plat::Vec3 p = g.get()->object().position();
    EXPECT_TRUE(area.contains({p.x, p.y}));
  }

  int completions = 0, swings = 0;
  game->onComplete.add([&] { ++completions; });
  game->onHammerAction.add([&] { ++swings; });
  plat::SceneObject* hammer = world().findObject("HammerHolder")->find("Hammer");

  // First hit on one germ: it stays, half transparent, and the hammer swings there.
  InteractableObject* first = spawner->activeObjects.front().get();
  const plat::Vec3 at = first->object().position();
  // Pressed by hand instead of through Tap, so that the swing can be checked and drawn while the
  // touch is still down.
  input.pressAtWorld(plat::PointerKind::Touch, 0, at);
  h.stepFrames(1);
  EXPECT_TRUE(hammer->activeInHierarchy());
  // The holder is what gets placed at the touch, so the position is read from the hammer's parent
  // and not from the hammer.
  EXPECT_NEAR(hammer->parent()->position().x, at.x, 1e-3);
  Shot("teeth_hammer");
  input.releaseAtWorld(plat::PointerKind::Touch, 0, at);
  EXPECT_EQ(first->health, 1);
  // One of the germ's two hits is used up: health 1 is left and the sprite is drawn at alpha 0.5.
  EXPECT_NEAR(first->object().get<plat::Sprite>()->color.a, 0.5f, 1e-3);
  // Long enough for the swing to end, so the hammer is hidden again before the next taps.
  h.stepSeconds(0.5f);
  EXPECT_FALSE(hammer->activeInHierarchy()) << "the hammer hides when its swing ends";

  // Tap the germs where they are until none is left.
  int taps = 1;
  // The count starts at 1 for the press above. Eight germs with two hits each need 16 hits at
  // most, so 15 more would do if each one landed; the limit of 200 only keeps a failing run from
  // looping forever. The front germ is looked up anew each round because a removed germ leaves
  // another in its place.
  for (int i = 0; i < 200 && !spawner->activeObjects.empty(); ++i, ++taps) {
    InteractableObject* g = spawner->activeObjects.front().get();
    // The germ may be destroyed while Tap steps its frames, so its position is read beforehand and
    // the pointer is not used afterwards.
    Tap(g->object().position());
  }
  EXPECT_TRUE(spawner->activeObjects.empty());
  EXPECT_TRUE(game->IsComplete());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(swings, taps) << "every tap on the area swings the hammer";
  EXPECT_TRUE(Done()->activeInHierarchy());
  Shot("teeth_clean");
  // A further tap on the finished game must not raise the completion event a second time.
  Tap({0, 0, 0});
  EXPECT_EQ(completions, 1);
}

// Two germs are put on the same spot and tapped twice. The first tap takes both from health 2 to
// 1, the second removes both, so 8 - 2 = 6 stay in the list. If a tap reached only the topmost
// germ, one of the two would still have health 2 after the first.
TEST_F(TouchKitsTest, OneTapOverTwoOverlappingGermsDamagesBoth) {
  loader.loadNow("dev/Teeth");
  auto* game = Find<TeethGame>();
  h.stepFrames(2);
  InteractableObjectController* spawner = game->InteractableController();
  ASSERT_GE(spawner->activeObjects.size(), 2u);
  // Keep them still and on one spot.
  InteractableObject* a = spawner->activeObjects[0].get();
  InteractableObject* b = spawner->activeObjects[1].get();
  for (InteractableObject* g : {a, b}) {
    // A running mover could carry a germ away from the spot between the two taps, and the result
    // would then depend on random draws.
    g->object().get<Mover_Teeth>()->setEnabled(false);
    g->object().setPosition({1, 0, 0});
  }
  h.stepFrames(1);
  Tap({1, 0, 0});
  EXPECT_EQ(a->health, 1);
  EXPECT_EQ(b->health, 1);
  Tap({1, 0, 0});
  h.stepFrames(1);
  EXPECT_EQ(spawner->activeObjects.size(), 6u);
}

TEST_F(TouchKitsTest, GermsAppearInsideTheirAreaWhenTheGameIsSwitchedOnLater) {
  // A stage switched on after loading: the game wakes before its area's
  // collider has joined the physics.
  plat::SceneObject* stage = world().createObject("Stage");
  // The stage is off while it is being built, so the game wakes only at the setActive(true)
  // further down, when its templates, area and count are already set.
  stage->setActive(false);
  plat::SceneObject* germ = world().createObject("Germ");
  // The template is not a child of the stage, so it needs its own switch to stay out of play.
  germ->setActive(false);
  germ->add<plat::CircleCollider>()->setRadius(0.3f);
  auto* germTemplate = germ->add<InteractableObject>();
  plat::SceneObject* teeth = world().createObject("Teeth", stage);
  // Far longer than the two frames stepped below, so no germ can time out before the six are
  // counted.
  teeth->add<InteractableObjectController>()->lifeTime = 600;
  auto* game = teeth->add<TeethGame>();
  plat::SceneObject* areaObj = world().createObject("GermArea", teeth);
  // Centred on (3, 1) with size 4 by 2, the area spans x from 1 to 5 and y from 0 to 2. The origin
  // lies outside it, so a germ left at (0, 0) fails the check below.
  areaObj->setPosition({3, 1, 0});
  auto* area = areaObj->add<plat::BoxCollider>();
  area->setSize({4, 2});
  area->setTrigger(true);
  areaObj->add<UserInput>();
  game->germTemplates = {plat::Ref<InteractableObject>(germTemplate)};
  game->germMoveRange = plat::Ref<plat::Collider>(area);
  game->germCount = 6;
  stage->setActive(true);
  h.stepFrames(2);
  ASSERT_EQ(game->InteractableController()->activeObjects.size(), 6u);
  for (const auto& g : game->InteractableController()->activeObjects) {
    const plat::Vec3 p = g.get()->object().position();
    EXPECT_TRUE(p.x >= 1 && p.x <= 5 && p.y >= 0 && p.y <= 2) << p.x << ", " << p.y;
  }
}

// The germ stands at x 20 with a move radius of 2, while the boundary is a box one unit wide
// around the origin, so no destination it draws can land inside. It must keep trying without
// moving and without looping inside a frame.
TEST_F(TouchKitsTest, AGermWhoseReachNeverLandsInsideWaitsOneDrawAFrameWithoutMoving) {
  plat::SceneObject* boundary = world().createObject("Boundary");
  auto* box = boundary->add<plat::BoxCollider>();
  box->setSize({1, 1});
  box->setTrigger(true);
  plat::SceneObject* germ = world().createObject("Germ");
  germ->setPosition({20, 0, 0});
  auto* mover = germ->add<Mover_Teeth>();
  mover->moveBoundary = plat::Ref<plat::Collider>(box);
  mover->moveRadius = 2;
  // One frame to settle, so that draws made while starting up are left out of the count.
  h.stepFrames(1);
  const int before = mover->DestinationDraws();
  h.stepFrames(30);
  // Exactly one draw for each of the 30 frames: fewer would mean the mover had given up, more that
  // it repeats the draw within a frame.
  EXPECT_EQ(mover->DestinationDraws() - before, 30);
  EXPECT_EQ(mover->MoveCount(), 0);
  EXPECT_FLOAT_EQ(germ->position().x, 20);

  // Placed inside, it moves within the boundary's reach, every move type in time.
  germ->setPosition({0, 0, 0});
  h.stepSeconds(60);
  EXPECT_GT(mover->MoveCount(), 5);
  // Half the box is 0.5 and a quarter of the move radius is 2 / 4 = 0.5, which with the tolerance
  // gives a limit of 1.001. The germ may thus stand a little past the edge of the box, but not by
  // a whole move radius.
  EXPECT_LT(std::abs(germ->position().x), 0.5f + 2.0f / 4 + 1e-3f);
}

// ---------------------------------------------------------------- cutting

TEST_F(TouchKitsTest, CuttingNeedsEveryPointInOneDragAndStartsOverOnALift) {
  loader.loadNow("dev/Cutting");
  auto* cutting = Find<Cutting>();
  ASSERT_NE(cutting, nullptr);
  h.stepFrames(1);
  // The drags below use points 0 to 6, so the test stops here if the scene has another number of
  // them.
  ASSERT_EQ(cutting->maxCutCount(), 7);
  std::vector<plat::Vec3> points;
  for (const auto& p : cutting->cuttingPoints) points.push_back(p.get()->object().position());
  int partial = 0, completed = 0;
  cutting->partialComplete.add([&](Cutting::CuttingPoint*) { ++partial; });
  cutting->completed.add([&] { ++completed; });

  // Drags through the first count points in order, starting one unit to the left of the first. The
  // count must be at least 1, because the lift happens on points[count - 1]. Without a lift the
  // touch stays down, and the caller has to release it.
  auto dragThrough = [&](std::size_t count, bool lift) {
    input.pressAtWorld(plat::PointerKind::Touch, 0, points[0] + plat::Vec3{-1, 0, 0});
    h.stepFrames(1);
    for (std::size_t i = 0; i < count; ++i) {
      // Two reported positions per point: on the way and on it.
      input.moveAtWorld(plat::PointerKind::Touch, 0, points[i] + plat::Vec3{-1, 0, 0});
      h.stepFrames(1);
      input.moveAtWorld(plat::PointerKind::Touch, 0, points[i]);
      h.stepFrames(1);
    }
    if (lift) {
      input.releaseAtWorld(plat::PointerKind::Touch, 0, points[count - 1]);
      h.stepFrames(1);
    }
  };
  // One short of the end, then a lift: all over again.
  dragThrough(6, true);
  // The events already raised stay counted at 6, while the lift takes the cutting's own count and
  // each point's mark back to nothing.
  EXPECT_EQ(partial, 6);
  EXPECT_EQ(cutting->currentCutCount, 0);
  for (const auto& p : cutting->cuttingPoints) EXPECT_FALSE(p.get()->isCut);
  EXPECT_FALSE(cutting->isComplete());

  // A fast drag that jumps from the first point to the third skips the second.
  input.pressAtWorld(plat::PointerKind::Touch, 0, points[0]);
  h.stepFrames(1);
  // This small move gives the first point a second reported position close by. The next report is
  // already on the third point, so none falls on the second: points are cut where the pointer is
  // reported, not along the line between two reports.
  input.moveAtWorld(plat::PointerKind::Touch, 0, points[0] + plat::Vec3{0.05f, 0, 0});
  h.stepFrames(1);
  input.moveAtWorld(plat::PointerKind::Touch, 0, points[2]);
  h.stepFrames(1);
  EXPECT_TRUE(cutting->cuttingPoints[0].get()->isCut);
  EXPECT_FALSE(cutting->cuttingPoints[1].get()->isCut);
  EXPECT_TRUE(cutting->cuttingPoints[2].get()->isCut);
  input.releaseAtWorld(plat::PointerKind::Touch, 0, points[2]);
  h.stepFrames(1);

  // The jump above raised events of its own, so the count starts again for the full drag.
  partial = 0;
  // The touch stays down, which shows that the line completes on its last point and does not wait
  // for the lift.
  dragThrough(7, false);
  Shot("cutting_done");
  EXPECT_EQ(partial, 7);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(cutting->isComplete());
  EXPECT_TRUE(Done()->activeInHierarchy());
  input.releaseAtWorld(plat::PointerKind::Touch, 0, points[6]);
  h.stepFrames(1);
  EXPECT_EQ(cutting->currentCutCount, 7) << "a finished line is not reset";
}

// ---------------------------------------------------------------- bubbles

TEST_F(TouchKitsTest, BubblesPopAfterTwoTapsAndTheDemoStopsAtItsGoal) {
  loader.loadNow("dev/Bubbles");
  auto* game = Find<Saporina::BubbleGame>();
  auto* demo = Find<Saporina::BubbleGameDemo>();
  ASSERT_NE(game, nullptr);
  h.stepFrames(1);
  ASSERT_TRUE(game->IsPlaying());
  std::vector<std::string> events;
  // The handlers write to a local list, so their tokens are kept and both are removed before the
  // test returns.
  const plat::EventToken popped = game->onBubblePop.add([&](Saporina::Bubble*) { events.push_back("pop"); });
  const plat::EventToken gone = game->onBubbleDestroy.add([&](Saporina::Bubble*) { events.push_back("destroy"); });
  h.stepSeconds(2.5f);
  Shot("bubbles_drifting");
  // Each round taps one bubble, or lets a frame pass when none is within reach. With no break in
  // the inner loop, the last suitable bubble in the list is the one tapped.
  for (int i = 0; i < 600 && !demo->IsDone(); ++i) {
    Saporina::Bubble* target = nullptr;
    // A reference whose bubble has been destroyed gives null and is passed over.
    for (const auto& ref : game->activeBubbles)
      if (Saporina::Bubble* b = ref.get())
        if (std::abs(b->object().position().x) < 7.5f) target = b;
    if (target) Tap(target->object().position());
    else h.stepFrames(1);
  }
  ASSERT_TRUE(demo->IsDone());
  EXPECT_FALSE(game->IsPlaying());
  // Four bubbles popped and destroyed make eight events.
  ASSERT_GE(events.size(), 8u);
  for (std::size_t i = 0; i + 1 < events.size(); i += 2) {
    if (events[i] != "pop") continue;
    EXPECT_EQ(events[i + 1], "destroy") << "a pop is followed by its destruction";
  }
  EXPECT_TRUE(Done()->activeInHierarchy());
  Shot("bubbles_done");

  // Not playing: presses hit no bubble.
  game->CreateNewBubble();
  h.stepFrames(1);
  // The bubble just created is the last in the list. It can be made although the game has stopped,
  // but the tap below must leave its health as it was.
  Saporina::Bubble* last = game->activeBubbles.back().get();
  const int health = last->health;
  Tap(last->object().position());
  EXPECT_EQ(last->health, health);
  game->onBubblePop.remove(popped);
  game->onBubbleDestroy.remove(gone);
}

// Covers the two ways to go that need no pair of taps: running out of time raises only the destroy
// event, and a hit on a bubble with no health left pops it straight away.
TEST_F(TouchKitsTest, ABubbleTimingOutIsOnlyDestroyedAndOneWithoutHealthPopsAtOnce) {
  loader.loadNow("dev/Bubbles");
  auto* game = Find<Saporina::BubbleGame>();
  h.stepFrames(1);
  // Stopped first, so that no new bubbles join and the single destruction counted below is that of
  // the bubble already drifting. Stopping leaves living bubbles in the list.
  game->StopBubbleGame();
  ASSERT_FALSE(game->activeBubbles.empty());
  Saporina::Bubble* drifting = game->activeBubbles.front().get();
  int pops = 0, destroys = 0;
  const plat::EventToken popped = game->onBubblePop.add([&](Saporina::Bubble*) { ++pops; });
  const plat::EventToken gone = game->onBubbleDestroy.add([&](Saporina::Bubble*) { ++destroys; });
  // The plain pointer must not be used once the bubble is gone; this reference turns null instead
  // and so can be asked.
  plat::Ref<Saporina::Bubble> ref(drifting);
  h.stepSeconds(10.2f);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(pops, 0);
  EXPECT_EQ(destroys, 1);
  game->onBubblePop.remove(popped);
  game->onBubbleDestroy.remove(gone);

  Saporina::Bubble* fresh = world().findObject("Templates")->find("Bubble")->get<Saporina::Bubble>();
  ASSERT_NE(fresh, nullptr);
  int ownPops = 0;
  fresh->onPop.add([&](Saporina::Bubble*) { ++ownPops; });
  // Called directly on the template's bubble, with no pointer event or running game involved.
  fresh->Hit();
  EXPECT_EQ(ownPops, 1);
}

// ---------------------------------------------------------------- ingredient

TEST_F(TouchKitsTest, AnIngredientWithOnlyAMoveAnimationStillFliesAllThreeSteps) {
  plat::SceneObject* o = world().createObject("Patty");
  o->add<Saporina::SimpleSwfAnimationSwitcher>();
  auto* flight = o->add<Saporina::Hamburger::IngredientAction>();
  std::vector<std::string> steps;
  flight->moveEnd.add([&] { steps.push_back("move"); });
  flight->jumpEnd.add([&] { steps.push_back("jump"); });
  flight->fallEnd.add([&] { steps.push_back("fall"); });
  h.stepFrames(1);
  // The three targets are those of the move, the jump and the fall, in that order.
  flight->AnimStart({2, 0}, {2, 3}, {2, -2});
  h.stepSeconds(1.05f);
  // After 1.05 seconds the move has ended and the jump has not. Another 1.5 seconds cover both
  // remaining steps, so the whole flight is over within 2.55 seconds and ends at the fall's
  // target, y -2.
  EXPECT_EQ(steps, (std::vector<std::string>{"move"}));
  EXPECT_NEAR(o->position().x, 2, 1e-3);
  h.stepSeconds(1.5f);
  EXPECT_EQ(steps, (std::vector<std::string>{"move", "jump", "fall"}));
  EXPECT_NEAR(o->position().y, -2, 1e-3);
}

}  // namespace
