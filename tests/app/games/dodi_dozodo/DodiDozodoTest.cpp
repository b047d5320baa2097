// The monkey game on its shipped scenes: paced jumps and the peeks, the end of
// the jumping, the catch up to the full bar and the hidden monkey, the dance's
// score and its button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/audio/SoundManager.h"
#include "app/autoplay/AutoplayContext.h"
#include "app/flow/GameSceneController.h"
#include "app/effects/Popup_Score.h"
#include "app/effects/SmoothSlider.h"
#include "app/effects/SwfSimpleAnimation.h"
#include "app/effects/SwfSimpleAnimator.h"
#include "app/games/dodi_dozodo/DodiDozodo_Catch.h"
#include "app/games/dodi_dozodo/DodiDozodo_RhythmGame.h"
#include "app/games/dodi_dozodo/DodiDozodo_Touch.h"
#include "app/input/CustomUIButton.h"
#include "app/input/UserInput.h"
#include "app/input/UserInput_Continuous.h"
#include "app/kits/spawner/InteractableObject.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "app/kits/rhythm/RhythmGame.h"
#include "app/kits/rhythm/RhythmGame_Note.h"
#include "platform/audio/AudioSystem.h"
#include "platform/clip/ClipController.h"
#include "platform/core/World.h"
#include "platform/input/PointerInput.h"
#include "tests/testkit/app/GameSceneTest.h"

namespace {

using namespace Nuvra::Module::Core;
using namespace Bramblecove;
using ESuccessType = RhythmGameBase::ESuccessType;

// Drives the jumping, catching and dancing stages by taps while the world is stepped by hand, so
// timed events can be checked between known moments. Jumping and catching share one scene, and the
// second becomes active when the first ends; the dance has a scene of its own. Each stage fixture
// opens its scene and keeps a pointer to the stage, and the tests read that stage's counters and
// objects after stepping.
class DodiDozodoTest : public testkit::GameUiSceneTest {
 protected:
  // The notes keep static state that outlives a scene, so it is reset before and after each test;
  // otherwise one dance could affect the next test in the same process.
  DodiDozodoTest() : GameUiSceneTest(55) { RhythmGame_Note::ResetForTests(); }
  ~DodiDozodoTest() override { RhythmGame_Note::ResetForTests(); }

  // Presses at the object's place on the screen, with a frame between down and up so that the
  // press is handled before the release. Nothing is stepped after the release, so the caller has
  // to step before it looks for the effect.
  void TapUI(const plat::SceneObject& o) {
    const plat::Vec2 p = Autoplay::AutoplayContext::ScreenPointOf(o);
    input.touchDown(2, p);
    h.stepFrames(1);
    input.touchUp(2, p);
  }
  // Live copies of the peeking monkey.
  int Peeking(const DodiDozodo_Touch& touch) const {
    int n = 0;
    for (const auto& p : touch.monkeyPositions)
      if (const plat::SceneObject* o = p.get()) n += static_cast<int>(o->childCount());
    // Each peek is a child of its bush position, so the sum of the child counts is the number of
    // monkeys out now.
    return n;
  }
};

TEST(DodiDozodoScore, IsTruncatedInSinglePrecisionWithOneToThreeStars) {
  struct Case {
    int hits, notes, score, stars;
  } cases[] = {
      {2, 3, 66, 2}, {29, 100, 29, 1}, {30, 100, 30, 2}, {89, 100, 89, 2},
      {90, 100, 90, 3}, {57, 57, 100, 3}, {0, 57, 0, 1}, {0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hits << " of " << c.notes);
    const int score = DodiDozodo_RhythmGame::Score(c.hits, c.notes);
    EXPECT_EQ(score, c.score);
    EXPECT_EQ(DodiDozodo_RhythmGame::Stars(score), c.stars);
  }
}

// --- jumping ----------------------------------------------------------------

class TouchStageTest : public DodiDozodoTest {
 protected:
  DodiDozodo_Touch* touch = nullptr;
  plat::Vec3 tapAt{0.5f, -0.5f, 0};

  // The jumping stage has to be active as soon as the scene opens, since no test here waits for
  // it.
  void SetUp() override {
    Open("DodiDozodo_1");
    touch = Find<DodiDozodo_Touch>();
    ASSERT_NE(touch, nullptr);
    ASSERT_TRUE(touch->object().activeInHierarchy());
  }
};

TEST_F(TouchStageTest, NoPeekPositionRepeatsWithinSixPeeks) {
  // The last five picks are barred, so a sixth position is the least that leaves a choice.
  ASSERT_GT(touch->monkeyPositions.size(), 5u) << "the jungle needs more than five peek positions";
  std::vector<int> picks;
  for (int i = 0; i < 400; ++i) picks.push_back(touch->PickMonkeyPositionIndex());
  // Slides a window of six over the picks: with 400 of them the last window starts at 394. A set
  // drops duplicates, so a size below six means that a position came back too soon.
  for (std::size_t i = 0; i + 6 <= picks.size(); ++i) {
    const std::set<int> window(picks.begin() + static_cast<long>(i), picks.begin() + static_cast<long>(i) + 6);
    ASSERT_EQ(window.size(), 6u) << "peeks " << i << ".." << i + 5;
  }
  const std::set<int> all(picks.begin(), picks.end());
  EXPECT_EQ(all.size(), touch->monkeyPositions.size()) << "every bush gets its turn";
}

TEST_F(TouchStageTest, WithFiveOrFewerPositionsPeeksRepeatInsteadOfHanging) {
  for (std::size_t n : {5u, 1u}) {
    SCOPED_TRACE(n);
    // With five positions or one, barring the last five picks could leave nothing to choose, and a
    // search for a free one would never end. The history is cleared because it may hold indexes
    // that the shortened list no longer has.
    touch->monkeyPositions.resize(n);
    touch->prevRndMonkeyPositionIndexes.clear();
    for (int i = 0; i < 20; ++i) {
      const int pick = touch->PickMonkeyPositionIndex();
      EXPECT_GE(pick, 0);
      EXPECT_LT(pick, static_cast<int>(n));
    }
    EXPECT_LE(touch->prevRndMonkeyPositionIndexes.size(), 5u);
  }
}

TEST_F(TouchStageTest, TapsFasterThanAJumpQueueOnlyOneMoreJump) {
  ASSERT_FALSE(touch->tutorialObjects.empty());
  // Six taps land within six frames, far less than one jump takes. The first starts a jump, one of
  // the others is remembered and the rest are dropped, so the count is 1 now and 2 after two
  // seconds.
  for (int i = 0; i < 6; ++i) {
    Tap(tapAt);
    h.stepFrames(1);
  }
  EXPECT_EQ(touch->curJumpCount, 1);
  EXPECT_TRUE(touch->tutorialObjects.empty()) << "the first jump takes the tutorial away";
  EXPECT_EQ(Peeking(*touch), 1);
  h.stepSeconds(2);
  EXPECT_EQ(touch->curJumpCount, 2);
  EXPECT_EQ(Peeking(*touch), 0) << "each peek ducks away again";
}

TEST_F(TouchStageTest, TheTwentiethJumpLetsTheMonkeyTakeTheBananaAndTheStageEnds) {
  SwfSimpleAnimator* oskit = touch->character.get();
  ASSERT_NE(oskit, nullptr);
  // Runs one tap short of the goal. The 0.75 seconds between taps let each jump end before the
  // next begins; faster taps would be dropped and the count would fall behind.
  for (int i = 1; i < DodiDozodo_Touch::jumpCompleteCount; ++i) {
    Tap(tapAt);
    h.stepSeconds(0.75f);
  }
  EXPECT_EQ(Played("game_1_end"), 0);
  Tap(tapAt);  // the 20th
  EXPECT_EQ(touch->curJumpCount, DodiDozodo_Touch::jumpCompleteCount);
  EXPECT_EQ(Played("game_1_end"), 1);
  EXPECT_TRUE(touch->endMonkey.get()->activeInHierarchy());
  // This wait and the next come to 1.2 seconds after the 20th tap. The extra tap between them
  // comes once a jump would be over, so a count that stays the same shows that input is off and
  // not merely that a jump was in the way.
  h.stepSeconds(0.8f);
  Tap(tapAt);  // the input is off now
  h.stepSeconds(0.4f);
  EXPECT_EQ(touch->curJumpCount, DodiDozodo_Touch::jumpCompleteCount);
  for (const auto& c : touch->jumpCharacters) EXPECT_FALSE(c.get()->object().activeInHierarchy());
  ASSERT_NE(oskit->curAnim(), nullptr);
  EXPECT_EQ(oskit->curAnim()->animName, "disappoint");
  // The waits since the 20th tap add up to 0.8 + 0.4 + 3.9 = 5.1 seconds. The banana is still
  // there at this point and gone at 5.35, which brackets the moment it is taken; the stage then
  // completes between 5.35 and 5.8.
  h.stepSeconds(3.9f);  // 5.1 s
  EXPECT_TRUE(touch->clearBanana.get()->activeInHierarchy());
  EXPECT_TRUE(touch->banana.get()->activeInHierarchy());
  h.stepSeconds(0.25f);  // 5.35 s
  EXPECT_FALSE(touch->banana.get()->activeInHierarchy());
  EXPECT_FALSE(touch->endMonkey.get()->activeInHierarchy());
  EXPECT_FALSE(oskit->object().activeInHierarchy());
  EXPECT_FALSE(touch->IsComplete());
  h.stepSeconds(0.45f);  // 5.8 s
  EXPECT_TRUE(touch->IsComplete());
  // The stages are siblings under one parent, so the next one is looked up by name from there.
  auto* catchStage = touch->object().parent()->find("Catch")->get<DodiDozodo_Catch>();
  ASSERT_NE(catchStage, nullptr);
  EXPECT_TRUE(catchStage->object().activeInHierarchy()) << "the catch comes next";
}

// --- catching ---------------------------------------------------------------

class CatchStageTest : public DodiDozodoTest {
 protected:
  DodiDozodo_Catch* game = nullptr;

  void SetUp() override {
    Open("DodiDozodo_1");
    DodiDozodo_Touch* touch = Find<DodiDozodo_Touch>();
    // Ends the jumping at once instead of playing through it. The catch stage is fetched while it
    // may still be switched off, so the wait below can watch it become active, and one more frame
    // lets it run before a test reads it.
    touch->SuccessGame();
    game = touch->object().parent()->find("Catch")->get<DodiDozodo_Catch>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(h.stepUntil([&] { return game->object().activeInHierarchy(); }, 30 * 8));
    h.stepFrames(1);
  }
  InteractableObject* OnScreen(bool correct) {
    for (const auto& ref : game->interactableController.get()->activeObjects) {
      InteractableObject* o = ref.get();
      // A tapped item can stay in the list while it is being destroyed; skipping it keeps the next
      // tap for one that still counts.
      if (!o || o->object().isDestroying() || o->isCorrect != correct) continue;
      const plat::Vec3 p = o->object().position();
      if (std::fabs(p.x) < 8.3f && std::fabs(p.y) < 4.5f) return o;
    }
    return nullptr;
  }
};

TEST_F(CatchStageTest, ThirtyBananasFillTheBarJunkDoesNotAndTheMonkeyStaysHiddenAfterTheWin) {
  plat::SceneObject* monkey = game->monkey.get();
  Saporina::SmoothSlider* bar = game->slider.get();
  ASSERT_TRUE(game->InTutorial());
  EXPECT_FALSE(monkey->activeInHierarchy());
  // Two seconds would be time enough for something to fly if the spawner did not wait for the
  // tutorial tap.
  h.stepSeconds(2);
  EXPECT_TRUE(game->interactableController.get()->activeObjects.empty()) << "nothing flies before the tutorial tap";

  Tap(game->tutorialInput.get()->object().position());
  EXPECT_FALSE(game->InTutorial());
  EXPECT_TRUE(monkey->activeInHierarchy());

  int created = 0, bananas = 0;
  game->interactableController.get()->onObjCreated.add([&](InteractableObject* o) {
    ++created;
    bananas += o->isCorrect;
  });
  bool junkTapped = false;
  const bool won = h.stepUntil([&] {
    // One piece of junk is tapped in the whole run, and it is looked for before any banana. The
    // half second passes inside this check, so no banana is tapped between the two readings of the
    // bar.
    if (!junkTapped) {
      if (InteractableObject* junk = OnScreen(false)) {
        const float before = bar->Value();
        Tap(junk->object().position());
        h.stepSeconds(0.5f);
        EXPECT_FLOAT_EQ(bar->Value(), before) << "junk adds nothing";
        EXPECT_GE(Played("wrong"), 1);
        junkTapped = true;
      }
    }
    if (InteractableObject* b = OnScreen(true)) Tap(b->object().position());
    return game->isSuccessGame;
  }, 30 * 120);
  ASSERT_TRUE(won);
  EXPECT_TRUE(junkTapped);
  // The bar reports full once its last fill ends, so a banana tapped meanwhile still counts.
  EXPECT_GE(Played("dodi_catch"), DodiDozodo_Catch::successCount);
  EXPECT_GE(Played("dodi_throw"), 3) << "a volley at the top of every hop";
  EXPECT_GT(created, 0);
  // The share of bananas is random, so the band is wide, from 0.5 to 0.9: of 50 things thrown, 25
  // to 45 may be bananas.
  EXPECT_NEAR(static_cast<double>(bananas) / created, 0.7, 0.2);

  // Hidden at the next top of a hop, and hidden it stays until the stage ends.
  ASSERT_TRUE(h.stepUntil([&] { return !monkey->activeInHierarchy(); }, 30 * 3));
  // The monkey is switched off and not removed from the scene, so the pointer taken at the start
  // can still be asked. No volley may be left running, or things would go on flying from a monkey
  // that is no longer there.
  EXPECT_TRUE(game->monkeyDestroyed);
  EXPECT_EQ(game->RunningVolleys(), 0);
  // The hidden state is checked at every step of the wait, so even a brief return of the monkey
  // fails the test.
  ASSERT_TRUE(h.stepUntil([&] {
    EXPECT_FALSE(monkey->activeInHierarchy());
    return game->IsComplete();
  }, 30 * 5));
  EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
}

// --- dancing ----------------------------------------------------------------

class DanceStageTest : public DodiDozodoTest {
 protected:
  DodiDozodo_RhythmGame* dance = nullptr;

  void SetUp() override {
    Open("DodiDozodo_2");
    dance = Find<DodiDozodo_RhythmGame>();
    ASSERT_NE(dance, nullptr);
    ASSERT_TRUE(dance->object().activeInHierarchy());
  }
  plat::SceneObject* Lane(int i) { return dance->object().find("Buttons/Button" + std::to_string(i)); }
};

TEST_F(DanceStageTest, TheScoreCountsTheHitNotesAndOnlyThePopupsButtonEndsTheStage) {
  EXPECT_TRUE(dance->isTutorial);
  EXPECT_EQ(Played("lets_dance"), 1);
  // The hand appears a while after the scene opens, and the tap on it is what ends the tutorial
  // and starts the song and its notes.
  ASSERT_TRUE(h.stepUntil([&] { return dance->tutorialHand.get()->activeInHierarchy(); }, 30 * 3));
  Tap(dance->tutorialHand.get()->position());
  EXPECT_FALSE(dance->isTutorial);
  RhythmGame* game = dance->game.get();
  ASSERT_TRUE(game->IsPlaying());
  const RhythmGameBase& core = game->rhythmGameBase();
  ASSERT_GT(dance->totalNoteCount, 0);
  EXPECT_EQ(dance->totalNoteCount, static_cast<int>(core.notes.size()));
  EXPECT_EQ(Played("Music/mangotwist"), 1);

  // Hit the first two thirds of the notes on time, let the rest go by.
  const std::size_t hitUpTo = core.notes.size() * 2 / 3;
  std::size_t next = 0;
  int lanePresses = 0;
  ASSERT_TRUE(h.stepUntil([&] {
    while (next < core.notes.size() && core.ResultOf(next) != ESuccessType::None) ++next;
    // Notes that already have a result are passed over first, so next is the earliest one still
    // open. It is pressed once the song is within 0.1 of it: a note at 8 is pressed from 7.9 on.
    // Past hitUpTo nothing is pressed and the remaining notes run out as misses.
    if (next < hitUpTo && core.notes[next].CurBit() - core.CurBit <= 0.1f) {
      Tap(Lane(core.notes[next].lineIndex)->position());
      ++lanePresses;
    }
    return dance->ScoreShown();
  }, 30 * 60));
  EXPECT_EQ(dance->successCount, static_cast<int>(hitUpTo));
  // Equal counts show that each press hit exactly one note, with none pressed twice or wasted.
  EXPECT_EQ(lanePresses, static_cast<int>(hitUpTo));
  EXPECT_EQ(dance->LastScore(), DodiDozodo_RhythmGame::Score(static_cast<int>(hitUpTo), dance->totalNoteCount));
  EXPECT_EQ(Played("/score"), 1);
  Popup_Score* popup = dance->scoreUI.get();
  EXPECT_TRUE(popup->object().activeInHierarchy());
  int stars = 0;
  for (const auto& s : popup->stars) stars += s.get()->activeSelf();
  EXPECT_EQ(stars, 2);

  // Ten seconds without input show that no timer closes the stage; it completes only after the
  // popup's button is pressed.
  h.stepSeconds(10);
  EXPECT_FALSE(dance->IsComplete()) << "the dance waits for the child";
  TapUI(popup->buttons.front().get()->object());
  ASSERT_TRUE(h.stepUntil([&] { return dance->IsComplete(); }, 30 * 3));
}

TEST_F(DanceStageTest, AChartWithNoNoteToPlaySendsTheChildBackToTheLobby) {
  // The name is changed before the tutorial tap because the chart is loaded at that tap. The
  // failed load leaves no notes, so the dance does not start and the scene is counted as broken.
  dance->xmlChaeboFileName = "no_such_chart";
  ASSERT_TRUE(h.stepUntil([&] { return dance->tutorialHand.get()->activeInHierarchy(); }, 30 * 3));
  Tap(dance->tutorialHand.get()->position());
  EXPECT_TRUE(h.log().contains("cannot load the chart \"no_such_chart\""));
  EXPECT_TRUE(h.log().contains("the chart \"no_such_chart\" has no notes to dance to; back to the lobby"));
  EXPECT_EQ(GameSceneController::BrokenScenesLeft(), 1);
  EXPECT_FALSE(dance->game.get()->IsPlaying());
}

TEST_F(DanceStageTest, TheSongFollowsTheMusicSettings) {
  // The music is muted before the song starts, so the song must pick the setting up as it begins.
  // It is still played, which is why a play record exists, but at volume 0.
  SoundManager::Instance()->MuteBGM();
  ASSERT_TRUE(h.stepUntil([&] { return dance->tutorialHand.get()->activeInHierarchy(); }, 30 * 3));
  Tap(dance->tutorialHand.get()->position());
  const plat::PlayRecord* song = audio.lastPlay("Sound/Music/mangotwist");
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->volume, 0.0f);
}

}  // namespace
