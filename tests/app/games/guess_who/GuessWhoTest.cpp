// The guess-the-animal game: its play order on a small fixture, the quiz and
// the jigsaw turns on the shipped scene, the ending on a small fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/audio/AudioClipActivator.h"
#include "app/audio/AudioController.h"
#include "app/core/BuildSettings.h"
#include "app/flow/DataInitializer.h"
#include "app/tables/DataManager.h"
#include "app/core/GameManager.h"
#include "app/parents/ParentSettings.h"
#include "app/effects/Sign.h"
#include "app/effects/SwfSimpleAnimation.h"
#include "app/games/guess_who/GuessWho.h"
#include "app/games/guess_who/GuessWho_Animal.h"
#include "app/games/guess_who/GuessWho_End.h"
#include "app/games/guess_who/GuessWho_Jigsaw.h"
#include "app/kits/drag/JigsawPiece.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "tests/testkit/app/GameSceneTest.h"

namespace {

using namespace Nuvra::Module::Core;
using Bramblecove::GuessWho;
using Bramblecove::GuessWho_Animal;
using Bramblecove::GuessWho_End;
using Bramblecove::GuessWho_Jigsaw;

// Shared base for the tests that play through simulated pointers. Time moves only when a test
// steps frames, so each gesture here steps the frames it needs, and by the time it returns the
// game has already reacted to it.
class GuessWhoTestBase : public testkit::GameSceneTest {
 protected:
  GuessWhoTestBase() : GameSceneTest(5) {}

  // Press, release and one more frame for the release to be handled.
  void Tap(plat::Vec3 at) {
    GameSceneTest::Tap(at);
    h.stepFrames(1);
  }
  // Spreads the move evenly over the steps, one frame each, so the game sees a moving finger and
  // not a jump: with 8 steps the pointer is at 1/8 of the way, then 2/8, and on the eighth exactly
  // at the target, where it is released. Press, moves and release share pointer id 1 so that they
  // count as one touch. Such a drag takes 10 frames, which tests that measure time have to allow
  // for.
  void Drag(plat::Vec3 from, plat::Vec3 to, int steps = 8) {
    input.pressAtWorld(plat::PointerKind::Touch, 1, from);
    h.stepFrames(1);
    for (int s = 1; s <= steps; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(steps);
      input.moveAtWorld(plat::PointerKind::Touch, 1, from + (to - from) * t);
      h.stepFrames(1);
    }
    input.releaseAtWorld(plat::PointerKind::Touch, 1, to);
    h.stepFrames(1);
  }
};

// --- play order (stub stages) ---------------------------------------------

class GuessWhoOrderTest : public GuessWhoTestBase {
 protected:
  // A GuessWho with inactive stub stages A, B and their jigsaws JA, JB.
  GuessWho* Make(const std::vector<std::string>& animals, const std::vector<std::string>& jigsaws) {
    plat::SceneObject* root = world().createObject("Game");
    // The game is put on an inactive object, so its lists can be filled before it becomes active.
    // The caller switches it on once the lists are complete.
    root->setActive(false);
    auto* game = root->add<GuessWho>();
    // A plain GameBase has no play of its own, so a stub turn ends only when the test calls
    // Complete on it. It starts inactive so that PlayThrough can tell the current turn by its
    // active flag.
    auto stage = [&](const std::string& name) {
      plat::SceneObject* o = world().createObject(name, root);
      o->setActive(false);
      return plat::Ref<GameBase>(o->add<GameBase>());
    };
    // An animal and its jigsaw belong together by position in the two lists: A at index 0 goes
    // with JA at index 0.
    for (const auto& a : animals) game->animalGames.push_back(stage(a));
    for (const auto& j : jigsaws) game->jigsawGames.push_back(stage(j));
    return game;
  }
  // Completes whichever sub-stage is on until the game is over; the names in play order.
  static std::vector<std::string> PlayThrough(GuessWho& game, int& completions) {
    std::vector<std::string> order;
    game.complete.add([&completions] { ++completions; });
    game.Activate();
    // The guard bounds the loop at 16 turns, so a game that never completes fails the caller's
    // comparison of names instead of hanging the test.
    for (int guard = 0; guard < 16 && !game.IsComplete(); ++guard) {
      // The turn that is on is found by its active flag in orderedGames, so the recorded order is
      // what the game really switched on, not what the list says.
      GameBase* on = nullptr;
      for (auto& s : game.orderedGames)
        if (s && s->object().activeSelf()) on = s.get();
      if (!on) break;
      order.push_back(on->object().name());
      // Were the second call to advance the game as well, the turn after this one would be passed
      // over and its name would be absent from the returned order.
      on->Complete();
      on->Complete();  // a repeated completion must not skip the next turn
    }
    return order;
  }
};

// Only the order of the animals is random; a quiz is followed by its own jigsaw either way. The
// generator is seeded before each game is built and activated, so a failing seed can be repeated.
// The set of orders seen must end up with both, which shows that the draw is not stuck on one of
// them.
TEST_F(GuessWhoOrderTest, TwoAnimalsPlayQuizThenJigsawInEitherOrderAndCompleteOnce) {
  const std::vector<std::string> ab{"A", "JA", "B", "JB"}, ba{"B", "JB", "A", "JA"};
  std::set<std::vector<std::string>> seen;
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    plat::Random::seed(seed);
    GuessWho* game = Make({"A", "B"}, {"JA", "JB"});
    game->object().setActive(true);
    int completions = 0;
    std::vector<std::string> order = PlayThrough(*game, completions);
    EXPECT_TRUE(order == ab || order == ba) << "seed " << seed;
    EXPECT_EQ(completions, 1) << "seed " << seed;
    for (auto& s : game->orderedGames) EXPECT_FALSE(s->object().activeSelf()) << "a finished turn is put away";
    seen.insert(order);
  }
  EXPECT_EQ(seen.size(), 2u) << "both orders come up";
}

// B sits at index 1, where there is no jigsaw, so it is left out altogether: the game logs this
// when it becomes active, plays A and JA, and still completes once.
TEST_F(GuessWhoOrderTest, UnequalListsPlayOnlyTheMatchingPairs) {
  GuessWho* game = Make({"A", "B"}, {"JA"});
  game->object().setActive(true);
  EXPECT_TRUE(h.log().contains("only matching pairs"));
  int completions = 0;
  EXPECT_EQ(PlayThrough(*game, completions), (std::vector<std::string>{"A", "JA"}));
  EXPECT_EQ(completions, 1);
}

// --- the shipped quiz scene -----------------------------------------------

class GuessWhoSceneTest : public GuessWhoTestBase {
 protected:
  GuessWho* game = nullptr;

  // The tables are loaded before the scene, since the quiz takes the animal's name from the word
  // table. Eight turns mean four animals, each with a quiz and a jigsaw. A failed assertion here
  // keeps the test body from running, so tests may use game and the first quiz without checking
  // them again.
  void SetUp() override {
    DataInitializer::LoadTables();
    loader.loadNow("GuessWho_1");
    h.stepFrames(1);
    game = world().findComponent<GuessWho>();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->orderedGames.size(), 8u);
    ASSERT_NE(Quiz(), nullptr) << "a quiz comes first";
  }
  // The cast also tells which kind of turn is on: it gives null while a jigsaw is current, as
  // Jigsaw does during a quiz. A test that needs the quiz after it is won must therefore keep the
  // pointer or the name beforehand.
  GuessWho_Animal* Quiz() const { return dynamic_cast<GuessWho_Animal*>(game->Current()); }
  GuessWho_Jigsaw* Jigsaw() const { return dynamic_cast<GuessWho_Jigsaw*>(game->Current()); }
  // Aims at the centre of the collider's bounds, because an object's position need not lie in the
  // middle of the area that takes the touch. The object must have a collider.
  static plat::Vec3 Middle(const plat::SceneObject& o) {
    const auto* c = o.get<plat::Collider>();
    const plat::Rect2 b = c->bounds();
    return {b.center().x, b.center().y, 0};
  }
  // Counts direct children only; a sign deeper in the hierarchy or under another turn is not
  // included.
  int SignsUnder(const plat::SceneObject& parent) {
    std::vector<Sign*> signs;
    world().findComponents(signs);
    return static_cast<int>(std::count_if(signs.begin(), signs.end(), [&](Sign* s) { return s->object().parent() == &parent; }));
  }
  // Gets to the jigsaw without playing the quiz: it waits out the intro, reports success directly
  // and steps past the completion time. Afterwards Quiz gives null and Jigsaw gives the turn that
  // follows. The extra 0.1 s puts the clock clearly beyond each limit.
  void WinQuiz() {
    h.stepSeconds(GuessWho_Animal::QUIZ_START_TIME + 0.1f);
    Quiz()->Success();
    h.stepSeconds(GuessWho_Animal::COMPLETE_TIME + 0.1f);
  }
};

// A phone build for the platform whose system takes swipes that start at the
// bottom edge raises the quiz's shelf and what stands on it 0.3 units (authored
// at -3.65 and -3.55); a build for the other platform leaves them as authored.
class GuessWhoShelfTest : public GuessWhoTestBase, public ::testing::WithParamInterface<std::pair<const char*, float>> {
 protected:
  // The build settings are global to the process, so the platform chosen here has to be undone or
  // it would carry over into later tests. The destructor does so even when an assertion ends the
  // test early.
  ~GuessWhoShelfTest() override { BuildSettings::ResetForTests(); }
};

TEST_P(GuessWhoShelfTest, TheShelfStandsAsHighAsTheBuildsPlatformWants) {
  // The platform is set before the scene is loaded, so that it is already in force when the quiz
  // places its shelf.
  BuildSettings::Get().platform = GetParam().first;
  DataInitializer::LoadTables();
  loader.loadNow("GuessWho_1");
  h.stepFrames(1);
  auto* game = world().findComponent<GuessWho>();
  ASSERT_NE(game, nullptr);
  auto* quiz = dynamic_cast<GuessWho_Animal*>(game->Current());
  ASSERT_NE(quiz, nullptr);
  const float raise = GetParam().second;
  plat::SceneObject* shelf = quiz->object().find("Shelf");
  plat::SceneObject* items = quiz->object().find("Items");
  ASSERT_TRUE(shelf && items && items->childCount() == 3);
  // With a raise of 0.3 the shelf is expected at -3.35 and the items at -3.25; with 0 they stay at
  // -3.65 and -3.55. Both must move by the same amount or the items would float above the shelf or
  // sink into it.
  EXPECT_NEAR(shelf->position().y, -3.65f + raise, 1e-4f);
  for (std::size_t i = 0; i < items->childCount(); ++i) EXPECT_NEAR(items->child(i)->position().y, -3.55f + raise, 1e-4f) << i;
}

INSTANTIATE_TEST_SUITE_P(Platforms, GuessWhoShelfTest,
                         ::testing::Values(std::pair{"Android", 0.3f}, std::pair{"IOS", 0.0f}));

TEST_F(GuessWhoSceneTest, TheAnimalAnswersTapsOnlyAfterTheIntroAndOnceTheBubbleIsGone) {
  GuessWho_Animal* quiz = Quiz();
  const plat::Vec3 animal = Middle(quiz->mainAnimalInput->object());
  // Later waits are worked out from this moment and not added up, because the taps and the drag
  // use frames of their own.
  const float start = Now();
  h.stepSeconds(1.0f);
  Tap(animal);
  EXPECT_FALSE(quiz->isHintShowing) << "the intro ignores taps";
  EXPECT_EQ(Played("Sfx/cry_"), 0);
  // The items are still invisible: dragging one does nothing either.
  DragItem* right = quiz->dragGame->curDraggableItems[0].get();
  Drag(right->object().position(), animal);
  EXPECT_FALSE(quiz->IsWon());
  // The tap sound marks an item being picked up, so its absence shows that the drag never took
  // hold, not merely that it missed.
  EXPECT_EQ(Played("Sfx/tap"), 0);

  h.stepSeconds(start + GuessWho_Animal::QUIZ_START_TIME + 0.1f - Now());
  Tap(animal);
  // Read just after the tap that opens the bubble. The next taps come at once and at 5.2 s, both
  // inside the 5.4 s the bubble takes, and the last one at 5.5 s, just outside it.
  const float shown = Now();
  EXPECT_TRUE(quiz->isHintShowing);
  EXPECT_EQ(Played("Sfx/cry_"), 1);
  Tap(animal);
  h.stepSeconds(shown + 5.2f - Now());
  Tap(animal);
  EXPECT_EQ(Played("Sfx/cry_"), 1) << "taps while the bubble is up or fading do nothing";

  h.stepSeconds(shown + 5.5f - Now());
  EXPECT_FALSE(quiz->isHintShowing);
  Tap(animal);
  EXPECT_EQ(Played("Sfx/cry_"), 2) << "after 5.4 s the animal can be tapped again";
}

// A child who does nothing is shown the right item carried onto the animal,
// the hand beside the item, not over it; a win takes the hand away.
TEST_F(GuessWhoSceneTest, AStillChildIsShownTheRightItemCarriedOntoTheAnimal) {
  GuessWho_Animal* quiz = Quiz();
  ASSERT_NE(quiz->idleHand.get(), nullptr);
  plat::SceneObject* hand = quiz->idleHand->hand.get();
  h.stepSeconds(GuessWho_Animal::QUIZ_START_TIME + 0.1f);
  EXPECT_FALSE(hand->activeInHierarchy()) << "not at once";
  // The moment the hand appears is not fixed here; it only has to come within 300 frames.
  ASSERT_TRUE(h.stepUntil([&] { return hand->activeInHierarchy(); }, 30 * 10));
  // The success indexes point into the list of draggable items, so the right item is looked up and
  // not assumed to be the first.
  const int right = quiz->dragGame->successItemIndexes.front();
  const plat::SceneObject& item = quiz->dragGame->curDraggableItems[static_cast<std::size_t>(right)]->object();
  const plat::Vec3 animal = Middle(quiz->mainAnimalInput->object());
  auto distance = [](plat::Vec3 a, plat::Vec3 b) { return (a - b).length(); };
  const float atStart = distance(hand->position(), item.position());
  EXPECT_LT(atStart, 2.5f) << "it starts by the right item";
  EXPECT_FALSE(hand->get<plat::Sprite>()->worldBounds().contains(item.position().xy())) << "and leaves it in sight";
  // The hand keeps moving, so its closest approach over 40 frames is kept rather than where it
  // happens to be at the end. It has to come more than 2 units closer to the animal than the item
  // stands: for an item 6 units away, nearer than 4.
  float nearest = distance(hand->position(), animal);
  for (int f = 0; f < 40; ++f) {
    h.stepFrames(1);
    nearest = std::min(nearest, distance(hand->position(), animal));
  }
  EXPECT_LT(nearest, distance(item.position(), animal) - 2) << "and carries it to the animal";

  Drag(item.position(), animal);
  EXPECT_TRUE(quiz->IsWon());
  h.stepFrames(1);
  EXPECT_FALSE(hand->activeInHierarchy());
  h.stepSeconds(4);
  EXPECT_FALSE(hand->activeInHierarchy()) << "and it does not come back";
}

TEST_F(GuessWhoSceneTest, WrongDropsCostNothingAndTheRightItemRevealsTheAnimal) {
  GuessWho_Animal* quiz = Quiz();
  DragGame_OneTarget& drag = *quiz->dragGame;
  h.stepSeconds(GuessWho_Animal::QUIZ_START_TIME + 0.2f);
  const plat::Vec3 animal = Middle(quiz->mainAnimalInput->object());
  auto item = [&](int i) { return drag.curDraggableItems[static_cast<std::size_t>(i)].get(); };
  // The rest of the test relies on this: item 0 is the right one, items 1 and 2 are wrong.
  ASSERT_EQ(drag.successItemIndexes, std::vector<int>{0});

  Drag(item(1)->object().position(), animal);
  EXPECT_EQ(Played("Sfx/wrong"), 1);
  EXPECT_EQ(SignsUnder(quiz->object()), 1) << "a wrong item on the animal leaves the sign";
  // Takes either friend, whatever its pointer type, and gives an empty string when there is no
  // animator or no current animation, so a missing friend fails the comparison instead of crashing
  // the test.
  auto pose = [](const auto& who) {
    const auto* a = who.get() ? who.get()->curAnim() : nullptr;
    return a ? a->animName : std::string();
  };
  EXPECT_EQ(pose(quiz->tovik), "sad") << "the friends look sorry for a moment";
  EXPECT_EQ(pose(quiz->brell), "sad");
  h.stepSeconds(1.5f);
  ASSERT_EQ(SignsUnder(quiz->object()), 0);
  EXPECT_EQ(pose(quiz->tovik), "jump_in") << "then hop back up";
  EXPECT_EQ(pose(quiz->brell), "jump_in");

  const plat::Vec3 from = item(2)->object().position();
  // This point lies off the animal. The wrong sound is played as before, but no sign is left,
  // which separates a miss from a wrong answer.
  Drag(from, {7.5f, 3.5f, 0});
  EXPECT_EQ(Played("Sfx/wrong"), 2);
  EXPECT_EQ(SignsUnder(quiz->object()), 0) << "a drop beside the animal only sounds";
  EXPECT_FALSE(quiz->IsWon());
  h.stepSeconds(1.5f);

  plat::Sprite* shelf = quiz->shelf.get();
  ASSERT_NE(shelf, nullptr);
  // The shelf must be opaque before the win; otherwise finding it transparent later would not
  // prove that it faded.
  EXPECT_GT(shelf->color.a, 0.99f);
  Drag(item(0)->object().position(), animal);
  EXPECT_TRUE(quiz->IsWon());
  EXPECT_EQ(Played("guess_correct"), 1);
  EXPECT_EQ(Played("/hello"), 1);
  EXPECT_FALSE(item(0)->object().activeSelf()) << "the right item goes";
  EXPECT_FALSE(quiz->mainAnimalInput->enabled());
  const float won = Now();

  plat::SceneObject* card = quiz->animalAnswer.get();
  // The two steps bracket the answer: the card is still hidden 0.1 s before ANSWER_TIME and shown
  // 0.1 s after it.
  h.stepSeconds(won + GuessWho_Animal::ANSWER_TIME - 0.1f - Now());
  EXPECT_FALSE(card->activeSelf());
  EXPECT_LT(shelf->color.a, 0.01f) << "the empty shelf has gone with the items";
  h.stepSeconds(0.2f);
  EXPECT_TRUE(card->activeSelf());
  EXPECT_FALSE(quiz->mainAnimal->object().activeSelf());
  EXPECT_EQ(quiz->animalAnswerText->text, DataManager::GetWord(quiz->animalAnswerKey, GameManager::Language()));
  // The check above would also hold if the lookup merely handed the key back, so the text must
  // differ from the key as well.
  EXPECT_NE(quiz->animalAnswerText->text, quiz->animalAnswerKey) << "the word table knows the name";
  EXPECT_EQ(Played("_name"), 1);
  plat::SceneObject* dark = world().findObject("Dark Canvas");
  ASSERT_NE(dark, nullptr);
  // As a child of the quiz, the dark canvas disappears with it when the turn is put away and
  // cannot stay over the jigsaw.
  EXPECT_EQ(dark->parent(), &quiz->object());

  h.stepSeconds(won + GuessWho_Animal::COMPLETE_TIME + 0.1f - Now());
  EXPECT_TRUE(quiz->IsComplete());
  ASSERT_NE(Jigsaw(), nullptr);
  EXPECT_EQ(Jigsaw()->object().name(), quiz->object().name() + "Jigsaw") << "the same animal's jigsaw follows";
}

// In the puzzle the hand carries a waiting piece to its place, then the next.
TEST_F(GuessWhoSceneTest, AStillChildIsShownAPieceCarriedToItsPlace) {
  WinQuiz();
  GuessWho_Jigsaw* turn = Jigsaw();
  ASSERT_NE(turn, nullptr);
  ASSERT_NE(turn->idleHand.get(), nullptr);
  plat::SceneObject* hand = turn->idleHand->hand.get();
  JigsawPuzzle* puzzle = turn->jigsaw->Puzzle();
  auto distance = [](plat::Vec3 a, plat::Vec2 b) { return (a.xy() - b).length(); };
  // The second round shows that the hand returns after a piece has been placed and then picks a
  // piece that is still waiting.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(h.stepUntil([&] { return hand->activeInHierarchy(); }, 30 * 10));
    // A placed piece leaves curPieces, so the front one is fetched anew each round.
    JigsawPiece* piece = puzzle->curPieces.front().get();
    const plat::Vec2 place = puzzle->GetPieceCenterPosition(piece->pieceIndex);
    EXPECT_LT(distance(hand->position(), piece->object().position().xy()), 2.5f) << "round " << round;
    float nearest = 1e9f;
    for (int f = 0; f < 40; ++f) {
      h.stepFrames(1);
      nearest = std::min(nearest, distance(hand->position(), place));
    }
    EXPECT_LT(nearest, 2.5f) << "carried to its place, round " << round;
    Drag(piece->object().position(), {place.x, place.y, 0});
    ASSERT_TRUE(piece->isSuccess);
    EXPECT_FALSE(hand->activeInHierarchy()) << "a press hides it";
  }
}

TEST_F(GuessWhoSceneTest, TheLastPieceSoundsTheCompletionBeforeItsOwnPraise) {
  // The name is copied now because Quiz gives null during the jigsaw; at the end it shows that the
  // next quiz is about another animal.
  const std::string quizName = Quiz()->object().name();
  WinQuiz();
  GuessWho_Jigsaw* turn = Jigsaw();
  ASSERT_NE(turn, nullptr);
  EXPECT_EQ(Played("start_puzzle"), 1);
  h.stepFrames(2);
  JigsawPuzzle* puzzle = turn->jigsaw->Puzzle();
  ASSERT_FALSE(puzzle->curPieces.empty());
  // Counted from allPieces, since curPieces shrinks as pieces are placed.
  const int pieces = static_cast<int>(puzzle->allPieces.size());

  // Over another piece's place first: back to the tray.
  JigsawPiece* first = puzzle->curPieces.front().get();
  // Picks a place that is not the piece's own: with 4 pieces, piece 0 is sent to place 3 and any
  // other piece to place 0.
  const plat::Vec2 other = puzzle->GetPieceCenterPosition(first->pieceIndex == 0 ? pieces - 1 : 0);
  Drag(first->object().position(), {other.x, other.y, 0});
  EXPECT_EQ(Played("Sfx/wrong"), 1);
  EXPECT_FALSE(first->isSuccess);
  h.stepSeconds(1.0f);

  std::size_t beforeLast = 0;
  while (!puzzle->curPieces.empty()) {
    JigsawPiece* piece = puzzle->curPieces.front().get();
    const plat::Vec2 to = puzzle->GetPieceCenterPosition(piece->pieceIndex);
    // Overwritten before every drag, so after the loop it marks where the sounds of the last piece
    // begin.
    beforeLast = audio.plays().size();
    Drag(piece->object().position(), {to.x, to.y, 0});
    ASSERT_TRUE(piece->isSuccess) << piece->pieceIndex;
    h.stepSeconds(0.3f);
  }
  std::vector<std::string> last;
  std::set<std::uint64_t> frames;
  for (std::size_t i = beforeLast; i < audio.plays().size(); ++i) {
    last.push_back(audio.plays()[i].clip);
    // The pick-up sound is left out because it starts when the piece is grabbed, some frames
    // before the drop whose sounds have to coincide.
    if (last.back().find("Sfx/tap") == std::string::npos) frames.insert(audio.plays()[i].startFrame);  // the pick-up
  }
  EXPECT_EQ(frames.size(), 1u) << "the completion and the last piece's praise start in one frame";
  // Gives the position of the first clip whose name contains the part, or last.size() when there
  // is none. Equal to the size therefore means not played.
  auto at = [&](const std::string& part) {
    return std::find_if(last.begin(), last.end(), [&](const std::string& c) { return c.find(part) != std::string::npos; }) -
           last.begin();
  };
  EXPECT_LT(at("complete_tovik"), at("guess_snap"));
  EXPECT_EQ(at("complete_brell"), static_cast<long>(last.size())) << "Brell waits for Tovik to finish";
  EXPECT_LT(at("guess_correct"), at("guess_snap"));
  // Needed beside the order checks: were the praise absent, its position would be the list's size
  // and the clips before it would still seem to come first.
  EXPECT_LT(at("guess_snap"), static_cast<long>(last.size()));
  // One praise for each placed piece; the earlier drop on a wrong place added none.
  EXPECT_EQ(Played("guess_snap"), pieces);

  // The loop already stepped 0.3 s after the last piece, so this stops about 0.2 s short of
  // COMPLETE_DELAY, and the later 0.5 s step ends about 0.3 s past it.
  h.stepSeconds(GuessWho_Jigsaw::COMPLETE_DELAY - 0.5f);
  EXPECT_FALSE(turn->IsComplete());
  const plat::PlayRecord* tovik = nullptr;
  const plat::PlayRecord* brell = nullptr;
  for (const plat::PlayRecord& r : audio.plays()) {
    if (r.clip.find("complete_tovik") != std::string::npos) tovik = &r;
    if (r.clip.find("complete_brell") != std::string::npos) brell = &r;
  }
  ASSERT_TRUE(tovik && brell) << "both friends praise the finished puzzle";
  EXPECT_GE(brell->startTime, tovik->stopTime) << "one after the other, not over each other";
  h.stepSeconds(0.5f);
  EXPECT_TRUE(turn->IsComplete());
  ASSERT_NE(Quiz(), nullptr) << "the next animal's quiz";
  EXPECT_NE(Quiz()->object().name(), quizName);
}

// --- the ending (small fixture) -------------------------------------------

class GuessWhoEndTest : public GuessWhoTestBase {
 protected:
  GuessWho_End* end = nullptr;
  std::vector<plat::SceneObject*> animals, characters;

  // Builds the ending by hand, without tables or a shipped scene: a camera, a clip for every key
  // the ending plays, four animals and two friends. The ending's object is inactive while its
  // input lists are filled, and Activate starts it once everything is in place.
  void SetUp() override {
    plat::SceneObject* cam = world().createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->setPosition({0, 0, -10});
    cam->add<plat::Camera>();
    plat::SceneObject* audioObj = world().createObject("Audio");
    for (const char* key : {"horse", "cat", "dog", "pig", "ending_brell", "ending_tovik", "end_1", "end_2", "ending"}) {
      auto* a = world().createObject(key, audioObj)->add<AudioClipActivator>();
      a->activatorKey = key;
      // 4800 samples at 48000 a second make each clip 0.1 s long, so a queued line gets its turn
      // after a very short wait.
      const auto frames = static_cast<std::size_t>(0.1f * 48000);
      a->clip = {plat::AudioClip::fromSamples(std::string("Sound/") + key, 48000, 1, std::vector<std::int16_t>(frames, 1000)), std::string("Sound/") + key};
    }
    // Added last, when the activators below it already have their keys and clips.
    audioObj->add<AudioController>();

    plat::SceneObject* root = world().createObject("End");
    root->setActive(false);
    end = root->add<GuessWho_End>();
    // Makes a figure with one child per animation, of which only the dance is active at first. The
    // animator is added after those children exist. The boxes are 1.5 wide and the figures at
    // least 2 apart, so a tap reaches one figure only.
    auto figure = [&](const std::string& name, float x, std::vector<std::string> anims) {
      plat::SceneObject* o = world().createObject(name);
      o->setPosition({x, 0, 0});
      for (const auto& a : anims) {
        plat::SceneObject* c = world().createObject(a, o);
        c->setActive(a == "dance");
        c->add<SwfSimpleAnimation>()->animName = a;
      }
      o->add<SwfSimpleAnimator>();
      o->add<plat::BoxCollider>()->setSize({1.5f, 1.5f});
      return o;
    };
    const std::vector<std::string> animalAnims{"dance", "ending0", "ending1", "ending2", "ending3"};
    for (int i = 0; i < 4; ++i) {
      // The animals stand at x = -6, -4, -2 and 0, the friends at 3 and 5. The order matters for
      // sound too: a tap on the animal at index 1 is expected to play the cat.
      animals.push_back(figure("animal" + std::to_string(i), -6.0f + 2.0f * static_cast<float>(i), animalAnims));
      end->animalInputs.push_back(animals.back()->add<UserInput>());
    }
    for (int i = 0; i < 2; ++i) {
      characters.push_back(figure(i == 0 ? "brell" : "tovik", 3.0f + 2.0f * static_cast<float>(i), {"dance", "jump"}));
      end->characterInputs.push_back(characters.back()->add<UserInput>());
    }
    end->Activate();
    h.stepFrames(1);
  }
  // Gives an empty string when no animation is current, which matches none of the expected names.
  static std::string Anim(const plat::SceneObject& o) {
    SwfSimpleAnimation* cur = o.get<SwfSimpleAnimator>()->curAnim();
    return cur ? cur->animName : "";
  }
};

TEST_F(GuessWhoEndTest, ATapStartsOneActionThatReturnsToDancingAfterItsTime) {
  EXPECT_EQ(Played("Sound/end_1"), 1);
  EXPECT_EQ(Played("Sound/ending"), 1);
  h.stepSeconds(0.1f);
  EXPECT_EQ(Played("Sound/end_2"), 1) << "queued behind the first line";

  Tap(animals[1]->position());
  const float tapped = Now();
  // Only the start of the name is compared, because any of ending0 to ending3 is acceptable.
  EXPECT_EQ(Anim(*animals[1]).rfind("ending", 0), 0u) << Anim(*animals[1]);
  h.stepSeconds(1.0f);
  Tap(animals[1]->position());
  EXPECT_EQ(Played("Sound/cat"), 1) << "a second tap within the action is ignored";

  // Measured from the first tap. Had the ignored second tap restarted the action, the animal would
  // not be dancing yet.
  h.stepSeconds(tapped + GuessWho_End::ACTION_TIME + 0.1f - Now());
  EXPECT_EQ(Anim(*animals[1]), "dance");
  Tap(animals[1]->position());
  EXPECT_EQ(Played("Sound/cat"), 2);

  // Both friends are tapped in a row, and the first must still be jumping afterwards: each figure
  // runs its own action.
  Tap(characters[0]->position());
  Tap(characters[1]->position());
  EXPECT_EQ(Anim(*characters[0]), "jump");
  EXPECT_EQ(Played("Sound/ending_brell"), 1);
  EXPECT_EQ(Played("Sound/ending_tovik"), 1);
  // The animals that were not tapped stayed silent, so a tap does not spill over to others.
  EXPECT_EQ(Played("Sound/horse") + Played("Sound/dog") + Played("Sound/pig"), 0);
}

TEST_F(GuessWhoEndTest, TheEndingCompletesAtItsTimeWhateverTheChildDoes) {
  int completions = 0;
  end->complete.add([&] { ++completions; });
  // The set-up stepped one frame after Activate, so the start is moved back by that frame.
  const float start = Now() - world().time.deltaTime;
  std::size_t i = 0;
  while (Now() < start + end->gameEndTime - 0.2f) {
    // The taps go round as friend 0, animal 1, friend 0, animal 3, and then from the beginning, so
    // actions keep being started right up to the end.
    Tap((i % 2 ? animals[i % 4] : characters[i % 2])->position());
    ++i;
    h.stepSeconds(0.3f);
  }
  EXPECT_FALSE(end->IsComplete());
  h.stepSeconds(start + end->gameEndTime + 0.1f - Now());
  EXPECT_TRUE(end->IsComplete());
  // Stepping on past the end shows that completion is reported once and not again on later frames.
  h.stepSeconds(2.0f);
  EXPECT_EQ(completions, 1);
}

}  // namespace

namespace {

// At the easiest assist level the scene's own mapping lets a child who
// cannot drag play by taps: a tap takes an item up, a tap where it goes puts
// it there, for the quiz and the jigsaw alike.
class GuessWhoEasiestTest : public GuessWhoSceneTest {
 protected:
  // The level is set before the base set-up loads the scene, because the scene applies its own
  // numbers for the level as it loads.
  void SetUp() override {
    Nuvra::Module::Core::ParentSettings::RunOverrides o;
    o.assist = Nuvra::Module::Core::EAssistLevel::Easiest;
    Nuvra::Module::Core::ParentSettings::SetRunOverrides(o);
    GuessWhoSceneTest::SetUp();
  }
  // The overrides outlive the test object, so they are cleared here to keep later tests at their
  // normal level.
  void TearDown() override { Nuvra::Module::Core::ParentSettings::ResetForTests(); }
};

TEST_F(GuessWhoEasiestTest, TapsAloneTakeTheItemToTheAnimalAndEveryPieceToItsPlace) {
  EXPECT_TRUE(h.log().contains("assist easiest: ")) << "the scene maps the level onto its own numbers";
  GuessWho_Animal* quiz = Quiz();
  DragGame_OneTarget& drag = *quiz->dragGame;
  h.stepSeconds(GuessWho_Animal::QUIZ_START_TIME + 0.2f);
  const plat::Vec3 animal = Middle(quiz->mainAnimalInput->object());
  auto item = [&](int i) { return drag.curDraggableItems[static_cast<std::size_t>(i)].get(); };

  // No dragging at all from here on: the first tap takes the item up, and the tap on the animal
  // then delivers it instead of asking for the hint.
  Tap(item(1)->object().position());
  Tap(animal);
  EXPECT_EQ(Played("Sfx/wrong"), 1) << "a wrong item tapped onto the animal";
  h.stepSeconds(1.5f);

  // Remembered before the tap, to show that a taken-up item stays within 0.5 of its place for half
  // a second and wins nothing until the second tap.
  const plat::Vec3 rightAt = item(0)->object().position();
  Tap(rightAt);
  h.stepSeconds(0.5f);
  EXPECT_FALSE(quiz->IsWon());
  EXPECT_NEAR(item(0)->object().position().x, rightAt.x, 0.5f) << "taken up, it waits where it was";
  Tap(animal);
  EXPECT_TRUE(quiz->IsWon());
  h.stepSeconds(GuessWho_Animal::COMPLETE_TIME + 0.1f);

  GuessWho_Jigsaw* turn = Jigsaw();
  ASSERT_NE(turn, nullptr);
  h.stepFrames(2);
  JigsawPuzzle* puzzle = turn->jigsaw->Puzzle();
  ASSERT_FALSE(puzzle->curPieces.empty());
  // The guard ends the loop after 50 tries if the tray never empties, and the check after the loop
  // then reports it.
  for (int guard = 0; !puzzle->curPieces.empty() && guard < 50; ++guard) {
    JigsawPiece* piece = puzzle->curPieces.front().get();
    const plat::Vec2 to = puzzle->GetPieceCenterPosition(piece->pieceIndex);
    Tap(piece->object().position());
    h.stepSeconds(0.3f);
    Tap({to.x, to.y, 0});
    ASSERT_TRUE(piece->isSuccess) << piece->pieceIndex;
    h.stepSeconds(0.3f);
  }
  EXPECT_TRUE(puzzle->curPieces.empty());
  // A full second beyond the delay, since only the completion matters here and not its exact
  // moment.
  h.stepSeconds(GuessWho_Jigsaw::COMPLETE_DELAY + 1);
  EXPECT_TRUE(turn->IsComplete());
}

}  // namespace
