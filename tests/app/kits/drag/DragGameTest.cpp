/*
 * Plays the drag games through simulated touches and compares the ordered lines of events they
 * raise. The fixture lays out three items and one target for the single-target game, and the last
 * test pairs items with their own targets instead. Tests drag with Drag and Release and read the
 * log with Take, which also empties it, so a check sees only what came after the previous one. The
 * number in a line is the item's index in the game at the moment of the event.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/kits/drag/DragGame_OneTarget.h"
#include "app/kits/drag/DragGame_OneToOne.h"
#include "tests/app/kits/drag/DragKitFixture.h"

namespace kits_drag {
namespace {

using Lines = std::vector<std::string>;
using S = DragItem::EDragState;

// Three items along the left; a 2 x 2 target on the right that only item 0 belongs in.
class OneTargetTest : public DragKitTest {
 protected:
  std::vector<DragItem*> items;
  plat::BoxCollider* target = nullptr;
  DragGame_OneTarget* game = nullptr;

  // The host stays inactive until the lists, target and flags are set, so the game starts with
  // complete data. Items stand at x -5 and y 3, 0 and -3; the target covers x 4 to 6 and y -1 to
  // 1.
  void Build(bool checkWhileDragging = false, bool shuffle = false) {
    for (int i = 0; i < 3; ++i) items.push_back(MakeItem("item" + std::to_string(i), {-5.0f, 3.0f - 3.0f * i, 0}));
    target = MakeArea("target", {5, 0, 0}, {2, 2});
    plat::SceneObject* host = world().createInactiveObject("Game");
    game = host->add<DragGame_OneTarget>();
    for (DragItem* i : items) game->dragItems.emplace_back(i);
    game->successRange = target;
    // These are indices into dragItems, not item references, so they follow the order of that
    // list.
    game->successItemIndexes = {0};
    game->checkWhileDragging = checkWhileDragging;
    game->shufflePosition = shuffle;
    host->setActive(true);
    Watch(*game);
    h.stepFrames(1);
  }
};

TEST_F(OneTargetTest, DropsAreJudgedByWhereThePointerIs) {
  Build();
  struct Case {
    int item;
    plat::Vec2 drop;
    const char* outcome;
    S state;
  };
  // The point (5.5, 0.5) lies inside the target's x 4 to 6 and y -1 to 1, and so does (4.2, -0.8);
  // the other two drops lie outside it.
  const Case cases[] = {
      {0, {0, 3}, "fail", S::DragFail},           // listed, but outside the target
      {1, {5.5f, 0.5f}, "wrong", S::DragFail},    // inside, not listed: never Fail
      {2, {0, -4}, "fail", S::DragFail},          // neither
      {0, {4.2f, -0.8f}, "success", S::DragComplete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome + std::string(" of item ") + std::to_string(c.item));
    // Read afresh for each case because item 0 is dragged twice: it has to be back at (-5, 3)
    // before its second drag.
    const plat::Vec3 start = items[c.item]->object().position();
    Drag(XY(start), c.drop, 1);  // one drag event: the item is only halfway there
    // The verdict comes between selection and deselection, and there is exactly one verdict for a
    // drop.
    EXPECT_EQ(Take(), (Lines{"selected " + std::to_string(c.item), std::string(c.outcome) + " " + std::to_string(c.item),
                             "deselected " + std::to_string(c.item)}));
    EXPECT_EQ(items[c.item]->DragState, c.state);
    if (c.state == S::DragFail) {
      h.stepSeconds(0.3f);  // flies back, then Normal
      EXPECT_EQ(items[c.item]->DragState, S::Normal);
      EXPECT_NEAR(items[c.item]->object().position().x, start.x, 1e-3);
      EXPECT_NEAR(items[c.item]->object().position().y, start.y, 1e-3);
    }
  }
  // The game never moves a placed item itself: it stays where the finger left it.
  EXPECT_FALSE(target->bounds().contains(XY(items[0]->object().position())));
}

TEST_F(OneTargetTest, APlacedItemIsNotPickedUpAgainAndKeepsItsIndex) {
  Build();
  Drag(XY(items[0]->object().position()), {5, 0});
  ASSERT_EQ(Take(), (Lines{"selected 0", "success 0", "deselected 0"}));
  const plat::Vec3 placed = items[0]->object().position();
  // The press lands on the item where it now lies, so the silence comes from its completed state
  // and not from a missed touch.
  Drag(XY(placed), {-3, -3});
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(items[0]->object().position(), placed);
  EXPECT_EQ(game->dragController->state, DragController::EDragState::Normal);
  EXPECT_EQ(game->GetIndexOfDragItem(items[0]), 0);
  // Placing item 0 leaves it in the index list, so item 2 does not move down to 1.
  EXPECT_EQ(game->GetIndexOfDragItem(items[2]), 2);
}

TEST_F(OneTargetTest, CheckWhileDraggingSucceedsTheMomentThePointerArrives) {
  Build(true);
  // From (-5, 0) the four moves reach x -2.5, 0, 2.5 and 5, so only the last is inside the target.
  // The wrong verdict waits for the release.
  Drag(XY(items[1]->object().position()), {5, 0}, 4, false);  // not listed: dragging on the target judges nothing
  EXPECT_EQ(Take(), (Lines{"selected 1"}));
  Release({5, 0});
  EXPECT_EQ(Take(), (Lines{"wrong 1", "deselected 1"}));

  // Item 0 starts at (-5, 3) and passes (2.5, 0.75) on the third move, still outside; the fourth
  // brings the pointer to (5, 0) and ends the drag.
  Drag(XY(items[0]->object().position()), {5, 0}, 4, false);
  EXPECT_EQ(Take(), (Lines{"selected 0", "success 0", "deselected 0"}));  // the finger is still down
  EXPECT_EQ(game->dragController->state, DragController::EDragState::Normal);
  // The drag is already over, so lifting the finger must not judge the item a second time.
  Release({5, 0});
  EXPECT_TRUE(Take().empty());
}

TEST_F(OneTargetTest, AnItemStillFlyingBackIsMovedButNotSelected) {
  Build();
  const plat::Vec2 home = XY(items[2]->object().position());
  // Drag returns one frame after the release, which is too soon for the flight home to finish.
  Drag(home, {0, -3}, 2);
  ASSERT_EQ(Take(), (Lines{"selected 2", "fail 2", "deselected 2"}));
  ASSERT_EQ(items[2]->DragState, S::DragFail);
  // Pressed again at once, where it is now: the controller drags it, the game stays silent
  // until the drop, which is judged as usual.
  Drag(XY(items[2]->object().position()), {5, 0}, 1);
  EXPECT_EQ(Take(), (Lines{"wrong 2", "deselected 2"}));
}

TEST_F(OneTargetTest, ADisabledGameIgnoresTouches) {
  Build();
  game->setEnabled(false);
  const plat::Vec3 start = items[0]->object().position();
  // A drag that would succeed is used here, so that the missing events and the unchanged position
  // can only come from the disabled game.
  Drag(XY(start), {5, 0});
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(items[0]->object().position(), start);
  // Switching the game back on is enough; the same drag from the same place then succeeds without
  // a rebuild.
  game->setEnabled(true);
  Drag(XY(start), {5, 0});
  EXPECT_EQ(Take(), (Lines{"selected 0", "success 0", "deselected 0"}));
}

TEST_F(OneTargetTest, RemovingAnItemMovesLaterOnesDownAnIndex) {
  Build();
  // successItemIndexes still holds 0 after the removal, so the right to the target passes to item
  // 1, which moves down to index 0.
  game->RemoveItem(items[0]);
  EXPECT_EQ(game->GetIndexOfDragItem(items[0]), -1);
  EXPECT_EQ(game->GetIndexOfDragItem(items[1]), 0);
  // The removed item's object is still in the world and can be pressed, but the game no longer
  // knows it.
  Drag(XY(items[0]->object().position()), {5, 0});  // no longer draggable
  EXPECT_TRUE(Take().empty());
  Drag(XY(items[1]->object().position()), {5, 0});  // now item index 0: it belongs
  EXPECT_EQ(Take(), (Lines{"selected 0", "success 0", "deselected 0"}));
  game->RemoveAllItems();
  EXPECT_TRUE(game->curDraggableItems.empty());
  Drag(XY(items[2]->object().position()), {5, 0});
  EXPECT_TRUE(Take().empty());
}

TEST_F(OneTargetTest, SelectItemPutsAnItemIntoAFingerWithoutAPress) {
  Build();
  plat::PointerPtr finger = input.pressAtWorld(plat::PointerKind::Touch, 1, {3, 3, 0});  // on nothing
  game->SelectItem(items[0], finger);
  EXPECT_EQ(Take(), (Lines{"selected 0"}));
  // The id must be the one used for the press, because Release lifts finger 1.
  input.moveAtWorld(plat::PointerKind::Touch, 1, {5, 0, 0});
  Release({5, 0});
  EXPECT_EQ(Take(), (Lines{"success 0", "deselected 0"}));
}

TEST_F(OneTargetTest, ShuffleExchangesPositionsAndKeepsThemOtherwise) {
  Build(false, false);
  EXPECT_EQ(items[1]->object().position(), (plat::Vec3{-5, 0, 0}));  // off: as the author placed them

  std::vector<plat::Vec3> before;
  for (DragItem* i : items) before.push_back(i->object().position());
  bool moved = false;
  // One shuffle may happen to give back the old order, so eight rounds are tried and a single
  // changed one is enough. Each round is compared with the authored positions: as a permutation of
  // them, none is lost or used twice.
  for (int round = 0; round < 8; ++round) {
    game->ShufflePosition();
    std::vector<plat::Vec3> after;
    for (DragItem* i : items) after.push_back(i->object().position());
    EXPECT_TRUE(std::is_permutation(after.begin(), after.end(), before.begin(),
                                    [](plat::Vec3 a, plat::Vec3 b) { return a == b; }));
    moved = moved || after != before;
  }
  EXPECT_TRUE(moved);
}

TEST_F(OneTargetTest, AppearAndDisappearSetTheAlphaOfItemsAndBackPanel) {
  // Build is not used: this game has two items, at y 0 and 2, and no target.
  for (int i = 0; i < 2; ++i) items.push_back(MakeItem("item" + std::to_string(i), {-5.0f, 2.0f * i, 0}));
  // A sprite on a child of item 0 shows that the alpha reaches below the item itself.
  plat::SceneObject* child = world().createObject("shadow", &items[0]->object());
  auto* childSprite = child->add<plat::Sprite>(plat::Asset<plat::Picture>(Solid(10, 10), "s"));
  plat::SceneObject* panel = world().createObject("panel");
  auto* panelSprite = panel->add<plat::Sprite>(plat::Asset<plat::Picture>(Solid(10, 10), "s"));
  plat::SceneObject* host = world().createInactiveObject("Game");
  game = host->add<DragGame_OneTarget>();
  for (DragItem* i : items) game->dragItems.emplace_back(i);
  game->itemBackPanel = panel;
  host->setActive(true);
  std::vector<plat::Sprite*> all{items[0]->get<plat::Sprite>(), items[1]->get<plat::Sprite>(), childSprite, panelSprite};

  // No frame is stepped before the check, so the instant form must set the alpha within the call.
  game->DisappearItem(DragGame::EItemAppearType::Instantly);
  for (auto* s : all) EXPECT_FLOAT_EQ(s->color.a, 0.0f);
  game->AppearItem(DragGame::EItemAppearType::UpDown);  // has no behaviour
  h.stepFrames(2);
  for (auto* s : all) EXPECT_FLOAT_EQ(s->color.a, 0.0f);
  game->AppearItem(DragGame::EItemAppearType::Fade);
  // Half a second into the fade the alpha must be strictly between its ends; after 1.1 seconds in
  // total it must have arrived at 1.
  h.stepSeconds(0.5f);
  for (auto* s : all) {
    EXPECT_GT(s->color.a, 0.1f);
    EXPECT_LT(s->color.a, 0.99f);
  }
  h.stepSeconds(0.6f);
  for (auto* s : all) EXPECT_FLOAT_EQ(s->color.a, 1.0f);

  // Hidden items stay draggable.
  game->DisappearItem(DragGame::EItemAppearType::Instantly);
  Watch(*game);
  // With no target set, a drop is judged as a plain fail, and that event still proves the
  // invisible item was picked up.
  Drag(XY(items[1]->object().position()), {0, 4});
  EXPECT_EQ(Take(), (Lines{"selected 1", "fail 1", "deselected 1"}));
}

TEST_F(DragKitTest, OneToOneCountsOnlyAnItemsOwnTarget) {
  DragItem* a = MakeItem("a", {-5, 2, 0});
  DragItem* b = MakeItem("b", {-5, -2, 0});
  DragItem* c = MakeItem("c", {-5, -4, 0});  // no target entry
  plat::BoxCollider* ta = MakeArea("ta", {4, 2, 0}, {1, 1});
  plat::BoxCollider* tb = MakeArea("tb", {4, -2, 0}, {1, 1});
  plat::SceneObject* host = world().createInactiveObject("Game");
  auto* game = host->add<DragGame_OneToOne>();
  // The two lists are matched by position: a goes with ta and b with tb, while c at index 2 has no
  // partner.
  game->dragItems = {a, b, c};
  game->successRanges = {ta, tb};
  host->setActive(true);
  Watch(*game);
  h.stepFrames(1);

  // Another item's target counts as a fail here, not as wrong, the event the single-target game
  // raises for an unlisted item.
  Drag(XY(a->object().position()), {4, -2});  // over b's place
  EXPECT_EQ(Take(), (Lines{"selected 0", "fail 0", "deselected 0"}));
  Drag(XY(c->object().position()), {4, 2});
  EXPECT_EQ(Take(), (Lines{"selected 2", "fail 2", "deselected 2"}));
  h.stepSeconds(0.3f);
  Drag(XY(b->object().position()), {4, -2});
  EXPECT_EQ(Take(), (Lines{"selected 1", "success 1", "deselected 1"}));
  EXPECT_EQ(b->DragState, S::DragComplete);
}

}  // namespace
}  // namespace kits_drag
