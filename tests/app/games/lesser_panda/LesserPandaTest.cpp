// The panda game on its shipped scenes: finding pandas (mid-peek, the bar in
// fifths, the won sequence), the walk (taps set a second, the right edge),
// and the fishing (catch flight, splashes, an end that ignores the catch).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/effects/ScoreTextUI.h"
#include "app/effects/Sign.h"
#include "app/effects/SmoothSlider.h"
#include "app/effects/SwfSimpleAnimation.h"
#include "app/effects/SwfSimpleAnimator.h"
#include "app/games/lesser_panda/LesserPanda_Find.h"
#include "app/games/lesser_panda/LesserPanda_Fish.h"
#include "app/games/lesser_panda/LesserPanda_Move.h"
#include "app/input/UserInput.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"
#include "tests/testkit/app/GameSceneTest.h"

namespace {

using namespace Nuvra::Module::Core;
using namespace Bramblecove;

// Plays the three panda stages headlessly and checks positions, animation names, recorded sounds
// and completion. Each fixture's SetUp opens a shipped scene and finds its stage component; the
// tests then act by taps or direct calls, step the world, and read the stage's public fields. The
// walk and the fishing share one scene, so the fishing fixture has to complete the walk before its
// own stage can be used. Many time checks are counted from a remembered moment, as in "moment +
// 2.9 s - Now()", so the steps in between do not add up to an error.
class LesserPandaTest : public testkit::GameSceneTest {
 protected:
  LesserPandaTest() : GameSceneTest(21) {}

  // Taps aim at the centre of the collider's bounds and not at the object's position, so they
  // still land when the collider is offset from the object's origin.
  static plat::Vec3 Middle(const plat::SceneObject& o) {
    const plat::Rect2 b = o.get<plat::Collider>()->bounds();
    return {b.center().x, b.center().y, 0};
  }
  // A null animator or one without a current animation gives an empty string, so a comparison with
  // an animation name fails as an ordinary check instead of crashing.
  static std::string AnimOf(const SwfSimpleAnimator* a) {
    return a && a->curAnim() ? a->curAnim()->animName : std::string();
  }
};

// --- hide and seek -----------------------------------------------------------

class FindTest : public LesserPandaTest {
 protected:
  LesserPanda_Find* find = nullptr;
  void SetUp() override {
    Open("LesserPanda_1");
    find = Find<LesserPanda_Find>();
    ASSERT_NE(find, nullptr);
    // Five hiding places against four entries in pandas: the fifth panda is bossPanda, which is
    // held apart. The win test puts them together again to make its five finds.
    ASSERT_EQ(find->hideData.size(), 5u);
    ASSERT_EQ(find->pandas.size(), 4u);
  }
};

TEST_F(FindTest, APandaTappedMidPeekJumpsOutFromWhereItIsAndNeverPeeksAgain) {
  // Sideways peeks and straight-down landings: a jump that began at the
  // hiding place would keep x at the hiding place all the way.
  for (HideData& d : find->hideData) {
    d.hintPosition = d.hidePosition + plat::Vec3{1.6f, 0, 0};
    d.appearPosition = d.hidePosition + plat::Vec3{0, -1.2f, 0};
    // With the walking place equal to the landing place there is nothing left to walk after the
    // jump, so the same spot can be checked for the rest of the test.
    d.movePosition = d.appearPosition;
  }
  const HideData* peeking = nullptr;
  // The peek is 1.6 long here, so an offset between 0.6 and 1.0 means the panda is well out but
  // not yet at the end. The limit is 20 seconds, with 30 frames counted as one.
  ASSERT_TRUE(h.stepUntil([&] {
    for (const HideData& d : find->hideData) {
      const float out = d.panda->object().position().x - d.hidePosition.x;
      if (out > 0.6f && out < 1.0f) peeking = &d;
    }
    return peeking != nullptr;
  }, 30 * 20));
  LesserPanda_Find::Animator* panda = peeking->panda.get();
  const plat::Vec3 hide = peeking->hidePosition;
  const float tappedAt = panda->object().position().x;
  Tap(Middle(panda->object()));
  h.stepFrames(3);
  // The landing place has the hiding place's x, so after three frames x must have begun to shrink
  // from the tapped offset of at least 0.6. A peek that went on would exceed tappedAt, and a jump
  // from the hiding place would sit at hide.x and fail the lower bound.
  const float x = panda->object().position().x;
  EXPECT_LT(x, tappedAt + 0.01f) << "the peek is over";
  EXPECT_GT(x, hide.x + 0.2f) << "the jump starts where the panda was";

  h.stepSeconds(0.6f);
  EXPECT_NEAR((panda->object().position() - peeking->appearPosition).length(), 0, 0.01f);
  EXPECT_EQ(AnimOf(panda), "jump");

  Tap(Middle(panda->object()));
  EXPECT_EQ(find->appearCount, 1) << "a panda counts once";
  // At one peek per 1.5 s, eight seconds hold about five turns, enough to expose a found panda
  // that was still taking part in them.
  for (int i = 0; i < 8; ++i) {
    h.stepSeconds(1);
    EXPECT_NEAR((panda->object().position() - peeking->movePosition).length(), 0, 0.01f) << "found pandas stay out";
  }
}

TEST_F(FindTest, EachFindFillsAFifthTheFifthWinsAndTheStageEndsFiveSecondsLater) {
  SwfSimpleAnimator* boss = find->bossPanda.get();
  SwfSimpleAnimator* sleeper = find->character.get();
  EXPECT_EQ(AnimOf(sleeper), "sleep");
  // The line may be voiced in either language, so the plays of both recordings are added and the
  // sum must be exactly one.
  EXPECT_EQ(Played("LesserPanda/en/lets_find_panda") + Played("LesserPanda/ko/lets_find_panda"), 1);

  std::vector<SwfSimpleAnimator*> all{boss};
  for (auto& p : find->pandas) all.push_back(p.get());
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Hidden or peeking, a panda is found where the finger lands on it.
    Tap(Middle(all[i]->object()));
    // The wait lets the bar reach its new value before it is compared: after the third find that
    // is 0.2 * 3 = 0.6. The same 0.4 s is taken off again below to get the moment of the last tap.
    h.stepSeconds(0.4f);
    EXPECT_NEAR(find->slider->Value(), 0.2f * static_cast<float>(i + 1), 1e-4f) << "find " << i + 1;
    EXPECT_EQ(find->appearCount, static_cast<int>(i + 1));
    if (i + 1 < all.size()) {
      EXPECT_FALSE(find->IsComplete());
    }
  }
  const float won = Now() - 0.4f;
  EXPECT_EQ(Played("panda_howl"), 0);

  // Steps only what is still missing: 0.4 s have passed since the winning tap, so this one is
  // about 1.7 s long.
  h.stepSeconds(won + 2.1f - Now());
  for (const HideData& d : find->hideData)
    EXPECT_NEAR((d.panda->object().position() - d.movePosition).length(), 0, 0.01f) << "every panda walked to its place";
  EXPECT_EQ(AnimOf(boss), "howl");
  EXPECT_EQ(Played("panda_howl"), 1);
  EXPECT_EQ(AnimOf(sleeper), "sleep");

  h.stepSeconds(won + 3.1f - Now());
  EXPECT_EQ(AnimOf(sleeper), "wake_up");
  EXPECT_EQ(Played("surprise_tovik"), 1);
  EXPECT_EQ(Played("surprise_brell"), 0) << "Brell waits for Tovik to finish";
  // Counted after the wake-up, so an equal count at 4.9 s shows that no snore began in between.
  const int snores = Played("panda_snore");
  EXPECT_GE(snores, 1);

  // False at 4.9 s and true at 5.1 s pins the end of the stage to five seconds after the last
  // find.
  h.stepSeconds(won + 4.9f - Now());
  EXPECT_FALSE(find->IsComplete());
  EXPECT_EQ(Played("panda_snore"), snores) << "the snoring stopped with the wake-up";
  h.stepSeconds(0.2f);
  EXPECT_TRUE(find->IsComplete());

  // Brell's line follows Tovik's, whenever his ends.
  for (int frame = 0; frame < 600 && Played("surprise_brell") == 0; ++frame) h.stepFrames(1);
  // These point into the list of recorded plays, so the world must not be stepped while they are
  // in use; a new play could move the records.
  const plat::PlayRecord* tovik = nullptr;
  const plat::PlayRecord* brell = nullptr;
  for (const plat::PlayRecord& r : audio.plays()) {
    if (r.clip.find("surprise_tovik") != std::string::npos) tovik = &r;
    if (r.clip.find("surprise_brell") != std::string::npos) brell = &r;
  }
  ASSERT_TRUE(tovik && brell);
  EXPECT_GE(brell->startTime, tovik->stopTime);
}

TEST_F(FindTest, UntouchedPandasTakeTurnsPeekingAndGoBackWhileOskitSnores) {
  // Peeks begin at most every 1.5 s; each panda goes out and comes back.
  int begun = 0;
  // Holds whether each panda was away in the frame before, so a peek is counted once, when it
  // leaves its place, and not in each frame it spends outside.
  std::vector<bool> out(find->hideData.size(), false);
  for (int f = 0; f < 30 * 12; ++f) {
    h.stepFrames(1);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const HideData& d = find->hideData[i];
      const bool away = (d.panda->object().position() - d.hidePosition).length() > 0.01f;
      if (away && !out[i]) ++begun;
      out[i] = away;
    }
  }
  EXPECT_GE(begun, 5);
  // Twelve seconds at 1.5 s a peek give eight, and one more may begin right at the start, which
  // makes nine the most.
  EXPECT_LE(begun, 9);
  EXPECT_EQ(find->appearCount, 0);
  EXPECT_GE(Played("panda_snore"), 3) << "snores follow each other with a second between";
  EXPECT_FALSE(find->IsComplete());
}

// --- the walk ----------------------------------------------------------------

class MoveTest : public LesserPandaTest {
 protected:
  LesserPanda_Move* move = nullptr;
  plat::SceneObject* characters = nullptr;
  plat::SceneObject* bg = nullptr;
  void SetUp() override {
    Open("LesserPanda_2");
    move = Find<LesserPanda_Move>();
    ASSERT_NE(move, nullptr);
    characters = move->charactersParent.get();
    bg = &move->bg->object();
  }
  // How far the group has come along the background, whoever moved.
  float Walked() const { return characters->position().x - bg->position().x; }
};

TEST_F(MoveTest, TwoQuickTapsGiveOneSecondOfWalkingAfterTheSecond) {
  EXPECT_EQ(Played("lets_go_fish"), 1);
  EXPECT_EQ(Played("panda_hop_loop"), 1);
  const float start = Walked();
  h.stepSeconds(1);
  EXPECT_FLOAT_EQ(Walked(), start) << "no walking before a tap";

  Tap({0, 0, 0});
  h.stepSeconds(0.3f);
  Tap({0, 0, 0});
  // The second tap comes at 0.3 s and its second runs out at 1.3 s, well inside the 1.8 s stepped
  // in all. If taps added up instead of starting the second afresh, the walk would last 2 s.
  h.stepSeconds(1.5f);
  const float walked = Walked() - start;
  EXPECT_NEAR(walked, move->moveSpeed * 1.33f, 0.2f) << "0.3 s after the first tap and 1 s after the second";
  h.stepSeconds(1);
  EXPECT_FLOAT_EQ(Walked() - start, walked) << "they stand still again";
}

TEST_F(MoveTest, AtTheRightEdgeTapsStopCountingTheyWalkOnAndTheStageEndsThreeSecondsLater) {
  ASSERT_TRUE(h.stepUntil([&] {
    // Move() is called directly every 15 frames, about half a second. That is shorter than the
    // second of walking a call gives, so the group does not stop on the way.
    if (world().time.frameCount % 15 == 0) move->Move();
    return move->Arrived();
  }, 30 * 60));
  const float arrived = Now();
  EXPECT_FALSE(move->input->enabled());
  const plat::Rect bounds = move->bg->worldBounds();
  // Half the screen width is the x of the screen's right border, so the background's right edge
  // must have come at least that far left, with 0.1 to spare.
  EXPECT_LE(bounds.x + bounds.w, move->bgConnection->screenWidth / 2 + 0.1f) << "the right edge is on the screen";

  // Kept separately because Walked() only gives the difference and could not tell a scrolling
  // background from walking characters.
  const float bgX = bg->position().x, x = characters->position().x;
  h.stepSeconds(2);
  EXPECT_FLOAT_EQ(bg->position().x, bgX) << "the background stays";
  EXPECT_NEAR(characters->position().x - x, 2 * move->moveSpeed, 0.2f) << "the characters walk on by themselves";

  h.stepSeconds(arrived + 2.9f - Now());
  EXPECT_FALSE(move->IsComplete());
  h.stepSeconds(0.2f);
  EXPECT_TRUE(move->IsComplete());
  const plat::PlayRecord* hop = nullptr;
  // Keeps the first matching record, the loop that began with the stage, and checks how and when
  // that one ended.
  for (const auto& p : audio.plays())
    if (!hop && p.clip.find("panda_hop_loop") != std::string::npos) hop = &p;
  ASSERT_NE(hop, nullptr);
  EXPECT_EQ(hop->end, plat::PlayRecord::End::Stopped) << "the walk's hopping sound stops with the stage";
  EXPECT_NEAR(hop->stopTime, arrived + 3, 0.1);
}

// Otherwise no state change would ever come and the walk would never end.
TEST_F(LesserPandaTest, ABackgroundWhoseRightEdgeIsAlreadyOnScreenEndsTheWalkAtOnce) {
  plat::SceneObject* chars = world().createObject("Characters");
  chars->setPosition({-4, 0, 0});
  plat::SceneObject* back = world().createObject("Background");
  auto* sprite = back->add<plat::Sprite>();
  sprite->setPicture("Art/LesserPanda/bush");
  back->setPosition({-8, 0, 0});
  plat::SceneObject* stageObj = world().createObject("Move");
  // The stage is inactive while the component is added and its references are set, so it first
  // runs with them in place, at Activate().
  stageObj->setActive(false);
  auto* move = stageObj->add<LesserPanda_Move>();
  move->charactersParent = chars;
  move->bg = sprite;
  move->Activate();
  EXPECT_TRUE(move->Arrived());
  h.stepSeconds(3.1f);
  EXPECT_TRUE(move->IsComplete());
  EXPECT_GT(chars->position().x, -4) << "the characters walk off as at the edge";
}

// --- the fishing -------------------------------------------------------------

class FishTest : public LesserPandaTest {
 protected:
  LesserPanda_Fish* fish = nullptr;
  InteractableObjectController* spawner = nullptr;
  // The moment play begins after the intro; the end test measures the playing time from here and
  // not from the opening of the scene.
  float playStart = 0;
  void SetUp() override {
    Open("LesserPanda_2");
    auto* move = Find<LesserPanda_Move>();
    ASSERT_NE(move, nullptr);
    // The fishing stage follows the walk in the same scene, so the walk is completed by hand and
    // given one frame to hand over.
    move->Complete();
    h.stepFrames(1);
    fish = world().findComponent<LesserPanda_Fish>();
    ASSERT_NE(fish, nullptr);
    ASSERT_TRUE(fish->object().activeInHierarchy());
    spawner = fish->interactableController.get();
    ASSERT_NE(spawner, nullptr);
    const float begin = Now();
    ASSERT_TRUE(h.stepUntil([&] { return fish->Playing(); }, 30 * 10));
    playStart = Now();
    EXPECT_NEAR(playStart - begin, LesserPanda_Fish::INTRO_TIME, 0.1f);
    EXPECT_TRUE(fish->gameTimer->IsRunning);
    EXPECT_TRUE(spawner->IsPlaying());
  }
  // The first living copy on the screen of the wanted kind.
  InteractableObject* Living(bool wantFish) {
    // References may be empty and a caught copy may still be listed while it flies, so both are
    // skipped. The position limits keep to copies inside the view, where a tap can reach them.
    // Null means none is there now, which lets callers wait on the result.
    for (const auto& ref : spawner->activeObjects) {
      InteractableObject* o = ref.get();
      if (!o || o->IsDie || o->isCorrect != wantFish) continue;
      const plat::Vec3 p = o->object().position();
      if (std::fabs(p.x) < 8.5f && std::fabs(p.y) < 4.6f) return o;
    }
    return nullptr;
  }
  std::string CounterText() { return fish->fishCountText->scoreText->text; }
};

TEST_F(FishTest, ACaughtFishFliesToTheCounterOnceAndJunkOnlyShowsTheSign) {
  InteractableObject* caught = nullptr;
  ASSERT_TRUE(h.stepUntil([&] { return (caught = Living(true)) != nullptr; }, 30 * 20));
  // The raw pointer dangles once the copy is destroyed, while this reference turns false. It is
  // therefore asserted before caught is used again and is what proves the fish is gone at the
  // counter.
  plat::ObjectRef ref(&caught->object());
  Tap(caught->object().position());
  EXPECT_EQ(fish->curFishCount, 1);
  EXPECT_TRUE(caught->IsDie);
  EXPECT_NE(CounterText().find('1'), std::string::npos);

  const plat::Vec3 counter = fish->fishCountText->object().position();
  const float far = (caught->object().position() - counter).length();
  h.stepSeconds(0.35f);
  ASSERT_TRUE(ref);
  EXPECT_LT((caught->object().position() - counter).length(), far) << "on its way to the counter";
  Tap(caught->object().position());
  EXPECT_EQ(fish->curFishCount, 1) << "a fish in flight is not caught again";
  h.stepSeconds(0.4f);
  EXPECT_FALSE(ref) << "gone when it reaches the counter";

  InteractableObject* junk = nullptr;
  ASSERT_TRUE(h.stepUntil([&] { return (junk = Living(false)) != nullptr; }, 30 * 30));
  plat::ObjectRef junkRef(&junk->object());
  const int count = fish->curFishCount;
  Tap(junk->object().position());
  h.stepFrames(1);
  EXPECT_FALSE(junkRef) << "junk goes at once";
  EXPECT_EQ(fish->curFishCount, count);
  EXPECT_NE(Find<Sign>(), nullptr) << "with the wrong sign";
}

TEST_F(FishTest, OnlyAFishThatGoesUncaughtSplashesWhereItIs) {
  // The stage's handlers run first, so a splash for a copy is already made
  // when the test hears of it.
  int fishMade = 0, fishLost = 0, junkGone = 0, caught = 0, mismatches = 0;
  int before = fish->SplashCount();
  auto created = spawner->onObjCreated.add([&](InteractableObject* o) {
    if (o->isCorrect) ++fishMade;
    // The count must have grown by one for a new fish and by none for junk since the last event.
    // This needs a count that does not drop when a splash ends, and before is renewed each time so
    // that one mismatch is not counted twice.
    if (fish->SplashCount() - before != (o->isCorrect ? 1 : 0)) ++mismatches;
    before = fish->SplashCount();
  });
  auto destroyed = spawner->onObjDestroy.add([&](InteractableObject* o) {
    // Catching sets IsDie, so a fish destroyed without it got away; only that one may splash.
    const bool lost = o->isCorrect && !o->IsDie;
    fishLost += lost;
    junkGone += !o->isCorrect;
    if (fish->SplashCount() - before != (lost ? 1 : 0)) ++mismatches;
    before = fish->SplashCount();
  });
  for (int f = 0; f < 30 * 20; ++f) {
    // Every other fish is caught.
    if (f % 45 == 0)
      if (InteractableObject* o = Living(true)) {
        Tap(o->object().position());
        ++caught;
      }
    h.stepFrames(1);
  }
  // The handlers refer to this test's local variables and must be off the spawner before those go
  // out of scope.
  spawner->onObjCreated.remove(created);
  spawner->onObjDestroy.remove(destroyed);
  EXPECT_GT(fishMade, 5);
  EXPECT_GT(fishLost, 2);
  EXPECT_GT(junkGone, 1);
  EXPECT_GT(caught, 2);
  EXPECT_EQ(mismatches, 0);
  int living = 0;
  for (std::size_t i = 0; i < fish->object().childCount(); ++i) {
    const plat::SceneObject* c = fish->object().child(i);
    living += c->name().find("Splash") != std::string::npos && c->activeSelf();
  }
  EXPECT_LE(living, 4) << "splashes last 0.4 s";
}

class FishEndTest : public FishTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FishEndTest, PlayEndsAfterTheMinuteAndTheStageFourSecondsLaterWhateverWasCaught) {
  const bool catchAll = GetParam();
  ASSERT_TRUE(h.stepUntil([&] {
    // Runs as part of the wait, so with catchAll set it taps a visible fish, if there is one, each
    // time the condition is tried.
    if (catchAll)
      if (InteractableObject* o = Living(true)) Tap(o->object().position());
    return fish->Ended();
  }, 30 * 70));
  const float ended = Now();
  EXPECT_NEAR(ended - playStart, fish->gamePlayTime, 0.1f);
  EXPECT_FALSE(spawner->IsPlaying());
  if (catchAll) EXPECT_GT(fish->curFishCount, 20);
  else EXPECT_EQ(fish->curFishCount, 0);
  EXPECT_NE(CounterText().find(std::to_string(fish->curFishCount)), std::string::npos);

  // The end is bracketed between 3.9 and 4.1 s after play stopped, the same whether fish were
  // caught or not.
  h.stepSeconds(ended + 3.9f - Now());
  EXPECT_FALSE(fish->IsComplete());
  h.stepSeconds(0.2f);
  EXPECT_TRUE(fish->IsComplete());
}

INSTANTIATE_TEST_SUITE_P(Catches, FishEndTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("EveryFish") : std::string("None"); });

}  // namespace
