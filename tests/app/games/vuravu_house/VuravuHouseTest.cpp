#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/audio/AudioTrack.h"
#include "app/audio/SoundManager.h"
#include "app/flow/DataInitializer.h"
#include "app/games/vuravu_house/VuravuHouse.h"
#include "app/games/vuravu_house/VuravuTutorial.h"
#include "app/input/DragItem.h"
#include "app/input/UserInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Sprite.h"
#include "tests/testkit/app/GameSceneTest.h"

namespace {

using Bramblecove::VuravuHouse;
using Bramblecove::VuravuTutorial;
using Type = VuravuHouse::EVuravuHousePropType;

// The shipped house scene in a headless app world, played with one finger
// through the real pointer source.
class VuravuHouseTest : public testkit::GameUiSceneTest {
 protected:
  VuravuHouseTest() {
    Nuvra::Module::Core::DataInitializer::LoadTables();
    loader.loadNow("VuravuHouse_1");
    std::vector<VuravuHouse*> stages;
    world().findComponents(stages, true);
    house = stages.empty() ? nullptr : stages.front();
  }

  // Lets the stage start (its characters set off one a second).
  void Start() {
    ASSERT_NE(house, nullptr);
    h.stepFrames(2);
    ASSERT_TRUE(house->isActiveAndEnabled());
  }
  plat::SceneObject& Find(const std::string& path) {
    const std::size_t slash = path.find('/');
    plat::SceneObject* o = world().findObject(path.substr(0, slash));
    if (o && slash != std::string::npos) o = o->find(path.substr(slash + 1));
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  plat::SceneObject& Carrier(Type type) {
    for (std::size_t i = 0; i < house->characterDatas.size(); ++i)
      if (house->characterDatas[i].propData.type == type) return *house->characters[i].get();
    ADD_FAILURE() << "nobody carries " << VuravuHouse::TypeName(type);
    return *house->characters.front().get();
  }
  plat::Vec3 HouseCentre() { return Find("House").position(); }
  plat::Vec3 Beside() { return HouseCentre() + plat::Vec3{6, 2.5f, 0}; }

  // Press the helper where it stands now, then a few moves of the finger.
  void Press(plat::SceneObject& helper) {
    finger_ = PressPoint(helper);
    plat::PointerInput::instance().pressAtWorld(plat::PointerKind::Touch, 1, finger_);
    h.stepFrames(1);
  }
  void MoveTo(plat::Vec3 to, int steps = 4) {
    for (int s = 1; s <= steps; ++s) {
      const float t = static_cast<float>(s) / steps;
      plat::PointerInput::instance().moveAtWorld(plat::PointerKind::Touch, 1, finger_ + (to - finger_) * t);
      h.stepFrames(1);
    }
    finger_ = to;
  }
  void Release() {
    plat::PointerInput::instance().releaseAtWorld(plat::PointerKind::Touch, 1, finger_);
    h.stepFrames(1);
  }
  static plat::Vec3 PressPoint(const plat::SceneObject& helper) { return helper.position() + plat::Vec3{0, 0.3f, 0}; }
  // Helpers start off screen, walk in and out of it and pass each other: wait
  // until each of these is well in view with nobody else under its press point.
  void WaitInView(std::initializer_list<Type> types) {
    ASSERT_TRUE(h.stepUntil([&] {
      for (Type t : types) {
        const plat::SceneObject& c = Carrier(t);
        if (std::fabs(c.position().x) > 6.5f) return false;
        for (auto& other : house->characters)
          if (other.get() != &c && other.get()->get<Nuvra::Module::Core::UserInput>()->CheckIsPointInBounds(PressPoint(c)))
            return false;
      }
      return true;
    }));
  }
  void Carry(Type type, plat::Vec3 to) {
    WaitInView({type});
    Press(Carrier(type));
    MoveTo(to);
    Release();
  }
  void Deliver(Type type, int times = 1) {
    for (int i = 0; i < times; ++i) Carry(type, HouseCentre());
  }
  // Sprites of a build part, all at this alpha.
  void ExpectPartAlpha(const std::string& path, float alpha) {
    std::vector<plat::Sprite*> sprites;
    Find(path).getAllInChildren(sprites, true);
    ASSERT_FALSE(sprites.empty()) << path;
    for (plat::Sprite* s : sprites) EXPECT_FLOAT_EQ(s->color.a, alpha) << path;
  }
  std::string Bubble() {
    plat::SceneObject* b = house->curHintBubble.get();
    return b ? b->name() : "";
  }
  std::vector<std::string> ShownGuides() {
    std::vector<std::string> out;
    for (auto& g : house->guideObjects)
      if (g.get() && g.get()->activeSelf()) out.push_back(g.get()->name());
    return out;
  }
  bool DragItemShown() { return house->dragItem->object().activeSelf(); }

  VuravuHouse* house = nullptr;
  plat::Vec3 finger_{};
};

TEST_F(VuravuHouseTest, EachStepTakesTwoDeliveriesHalfSeeThroughThenSolid) {
  Start();
  EXPECT_EQ(Bubble(), "Bubble_Wood");
  EXPECT_EQ(ShownGuides(), std::vector<std::string>{"Wood"});
  EXPECT_FALSE(Find("House/Parts/Walls").activeSelf());

  Deliver(Type::Wood);
  EXPECT_TRUE(Find("House/Parts/Walls").activeSelf());
  ExpectPartAlpha("House/Parts/Walls", 0.5f);
  EXPECT_FALSE(Find("House/Parts/Bricks").activeSelf()) << "the roof and the bricks come later: a piece at a time";
  EXPECT_EQ(house->MakeStep(), 0);
  EXPECT_FALSE(DragItemShown());
  EXPECT_EQ(Bubble(), "Bubble_Wood");  // same step: the bubble stays

  Deliver(Type::Wood);
  ExpectPartAlpha("House/Parts/Walls", 1.0f);
  EXPECT_EQ(house->MakeStep(), 1);
  EXPECT_EQ(Bubble(), "Bubble_Hammer");  // building step, then a tool: asked at once
  EXPECT_EQ(ShownGuides(), std::vector<std::string>{"Hammer"});
}

TEST_F(VuravuHouseTest, AWrongLoadBuildsNothingAndAsksAgainALoadDroppedElsewhereJustGoes) {
  Start();
  // The welcome and the how-to speak one after the other; the first ask does not talk over them.
  EXPECT_EQ(Played("/letsBuild"), 1);
  EXPECT_EQ(Played("/guide"), 0);
  EXPECT_EQ(Played("/needItem"), 0);
  auto* sounds = Nuvra::Module::Core::SoundManager::Instance();
  ASSERT_TRUE(h.stepUntil([&] {
    auto* voice = sounds->GetTrackByNameOrNull("voice");
    return Played("/guide") == 1 && voice && voice->AudioCount() == 0;
  }));
  Deliver(Type::Brick);
  EXPECT_EQ(house->MakeStep(), 0);
  EXPECT_EQ(house->subStep, 0);
  EXPECT_FALSE(Find("House/Parts/Bricks").activeSelf());
  EXPECT_FALSE(Find("House/Parts/Walls").activeSelf());
  EXPECT_EQ(Played("/needItem"), 1);
  EXPECT_FALSE(DragItemShown());

  Carry(Type::Wood, Beside());
  EXPECT_EQ(house->subStep, 0);
  EXPECT_FALSE(Find("House/Parts/Walls").activeSelf());
  EXPECT_FALSE(DragItemShown());
  EXPECT_EQ(Bubble(), "Bubble_Wood");
}

TEST_F(VuravuHouseTest, ToolsShowTheSturdyBitsInTurnAndWrapAround) {
  house->strongObjects.resize(3);  // fewer than tool deliveries, so the turn comes round
  Start();
  Deliver(Type::Wood, 2);
  Deliver(Type::Hammer);
  EXPECT_TRUE(Find("House/Strong/Plank1").activeSelf());
  EXPECT_FALSE(Find("House/Strong/Plank2").activeSelf());
  Deliver(Type::Hammer);
  EXPECT_TRUE(Find("House/Strong/Plank2").activeSelf());
  EXPECT_EQ(Played("house_strong"), 2);
  h.stepSeconds(1.1f);
  Deliver(Type::Brick, 2);
  Deliver(Type::Dust);
  EXPECT_TRUE(Find("House/Strong/Patch1").activeSelf());
  EXPECT_EQ(house->curStrongIndex, 0);
  EXPECT_FALSE(Find("House/Strong/Patch2").activeSelf());
}

TEST_F(VuravuHouseTest, AfterTheLastToolBeforeAMaterialNothingIsAskedOrTakenForASecond) {
  Start();
  Deliver(Type::Wood, 2);
  Deliver(Type::Hammer);
  WaitInView({Type::Hammer, Type::Brick});
  Deliver(Type::Hammer);
  EXPECT_EQ(house->MakeStep(), 2);
  EXPECT_EQ(Bubble(), "");
  EXPECT_TRUE(ShownGuides().empty());

  Carry(Type::Brick, HouseCentre());  // within the second: no load comes, nothing is built
  EXPECT_FALSE(Find("House/Parts/Bricks").activeSelf());
  EXPECT_EQ(house->subStep, 0);
  EXPECT_FALSE(DragItemShown());

  h.stepSeconds(1.0f);
  EXPECT_EQ(Bubble(), "Bubble_Brick");
  EXPECT_EQ(ShownGuides(), std::vector<std::string>{"Brick"});
  Deliver(Type::Brick);
  EXPECT_TRUE(Find("House/Parts/Bricks").activeSelf());
  ExpectPartAlpha("House/Parts/Bricks", 0.5f);
}

// Walkers share the ground: none ever stands in another where the widest
// screen shows them (off stage they wait their turn), not even while the one
// ahead is held by the tutorial (the finger kept down on it) or stopped by taps.
TEST_F(VuravuHouseTest, WalkersNeverOverlapAndQueueBehindOneThatIsHeld) {
  Start();
  auto onStage = [](const plat::SceneObject& c) { return std::fabs(c.position().x) < 11.7f; };
  auto overlapping = [&]() -> std::string {
    for (std::size_t i = 0; i < house->characters.size(); ++i)
      for (std::size_t j = i + 1; j < house->characters.size(); ++j) {
        if (!onStage(*house->characters[i].get()) || !onStage(*house->characters[j].get())) continue;
        const plat::Rect2 a = house->characters[i].get()->get<plat::Collider>()->bounds();
        const plat::Rect2 b = house->characters[j].get()->get<plat::Collider>()->bounds();
        if (a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y)
          return house->characters[i].get()->name() + " and " + house->characters[j].get()->name();
      }
    return "";
  };
  auto watch = [&](float seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 30); ++f) {
      h.stepFrames(1);
      const std::string both = overlapping();
      ASSERT_EQ(both, "") << "at frame " << f;
    }
  };
  watch(12);  // every walker set off
  plat::SceneObject& held = Carrier(Type::Wood);
  WaitInView({Type::Wood});
  Press(held);  // the tutorial's helper: held while the finger is down
  const float heldAt = held.position().x;
  watch(10);
  EXPECT_FLOAT_EQ(held.position().x, heldAt);
  plat::SceneObject* next = nullptr;  // the nearest walker behind it
  for (auto& c : house->characters)
    if (c.get() != &held && onStage(*c.get()) && c.get()->position().x < heldAt &&
        (!next || c.get()->position().x > next->position().x))
      next = c.get();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(house->IsWaitingBehind(*next));
  const float queuedAt = next->position().x;
  Release();  // dropped on the grass: the helper walks on, and the queue with it
  watch(3);
  EXPECT_GT(held.position().x, heldAt);
  EXPECT_GT(next->position().x, queuedAt);
  for (int tap = 0; tap < 6; ++tap) {  // taps stop one again and again
    WaitInView({Type::Hammer});
    Press(Carrier(Type::Hammer));
    Release();
    watch(0.4f);
  }
  watch(6);
}

// No release follows a press while loads cannot be dropped, so the tutorial
// must not hold its helper then.
TEST_F(VuravuHouseTest, PressingTheTutorialHelperWhileLoadsCannotBeDroppedDoesNotHoldIt) {
  house->characterDatas[0].tutorialTarget = {};
  house->characterDatas[1].tutorialTarget = &Carrier(Type::Brick);
  Start();
  Deliver(Type::Wood, 2);
  Deliver(Type::Hammer);
  WaitInView({Type::Hammer, Type::Brick});
  Deliver(Type::Hammer);
  ASSERT_EQ(Bubble(), "");  // the second without a bubble
  plat::SceneObject& brell = Carrier(Type::Brick);
  Press(brell);
  Release();
  EXPECT_EQ(house->tutorial->Gesture(), VuravuTutorial::EGesture::Click);
  const float stoppedAt = brell.position().x;
  h.stepSeconds(0.6f);
  EXPECT_NE(brell.position().x, stoppedAt);
}

TEST_F(VuravuHouseTest, ASecondPressWithinHalfASecondRestartsThePause) {
  Start();
  WaitInView({Type::Brick});
  plat::SceneObject& brell = Carrier(Type::Brick);
  Press(brell);
  Release();
  const float stoppedAt = brell.position().x;
  h.stepSeconds(0.3f);
  EXPECT_FLOAT_EQ(brell.position().x, stoppedAt);
  Press(brell);
  Release();
  h.stepSeconds(0.35f);  // 0.65 s after the first press, 0.4 s after the second
  EXPECT_FLOAT_EQ(brell.position().x, stoppedAt);
  h.stepSeconds(0.2f);
  EXPECT_NE(brell.position().x, stoppedAt);
}

TEST_F(VuravuHouseTest, TheTutorialHandShowsTapThenDragAndTapAgainAfterADropElsewhere) {
  Start();
  VuravuTutorial& tutorial = *house->tutorial.get();
  plat::SceneObject& tovik = Carrier(Type::Wood);
  h.stepSeconds(1);
  ASSERT_TRUE(tutorial.object().activeSelf());
  EXPECT_EQ(tutorial.Gesture(), VuravuTutorial::EGesture::Click);
  EXPECT_NEAR(tutorial.object().position().x, tovik.position().x, 0.2f);  // it rides along, a frame behind

  Press(tovik);
  EXPECT_EQ(tutorial.Gesture(), VuravuTutorial::EGesture::Drag);
  const float heldAt = tovik.position().x;
  h.stepSeconds(2);  // the finger is still down: Tovik waits
  EXPECT_FLOAT_EQ(tovik.position().x, heldAt);
  MoveTo(Beside());
  Release();
  EXPECT_EQ(tutorial.Gesture(), VuravuTutorial::EGesture::Click);
  EXPECT_TRUE(tutorial.object().activeSelf());
  h.stepSeconds(0.2f);
  EXPECT_NE(tovik.position().x, heldAt);  // walks on

  Deliver(Type::Wood);
  EXPECT_FALSE(tutorial.object().activeSelf());
}

TEST_F(VuravuHouseTest, AFinishedHouseStopsTheTapsAndTheStageCompletesThreeSecondsLater) {
  Start();
  for (const auto& step : house->makingHouseData) {
    if (house->curHintBubble.get() == nullptr) h.stepSeconds(1.0f);
    Deliver(step.type);
    if (&step == &house->makingHouseData.back()) WaitInView({step.type, Type::Wood});  // for the tap below
    Deliver(step.type);
  }
  EXPECT_TRUE(house->isSuccess);
  EXPECT_EQ(house->MakeStep(), static_cast<int>(house->makingHouseData.size()));
  for (const char* part : {"Walls", "Bricks", "Chimney", "Drainpipe"}) ExpectPartAlpha(std::string("House/Parts/") + part, 1);
  EXPECT_EQ(Bubble(), "");
  EXPECT_TRUE(ShownGuides().empty());
  for (auto& c : house->characters) EXPECT_FALSE(c.get()->get<Nuvra::Module::Core::UserInput>()->enabled());

  int completed = 0;
  house->complete.add([&completed] { ++completed; });
  Carry(Type::Wood, HouseCentre());  // a tap now hands nothing over
  EXPECT_FALSE(DragItemShown());
  h.stepSeconds(2.0f);  // about 2.5 s after the last delivery
  EXPECT_EQ(completed, 0);
  h.stepSeconds(1.0f);  // the game then heads back to the lobby, which frees the stage
  EXPECT_EQ(completed, 1);
}

}  // namespace
