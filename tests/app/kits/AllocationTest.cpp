// Warm frames of the rhythm game, the spawner and the movers make no heap
// allocation.
#include <gtest/gtest.h>

#include <memory>

#include "app/kits/movement/CharacterMovement.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "app/kits/spawner/MovePosition.h"
#include "app/kits/spawner/Mover_Fish.h"
#include "app/kits/rhythm/RhythmGame.h"
#include "tests/app/kits/KitsMotionFixture.h"
#include "tests/testkit/AllocationCounter.h"

namespace kits_motion {
namespace {

class KitsAllocationTest : public KitsMotionTest {};

// Everything is created and started before counting. Five frames warm the systems up, then thirty
// are counted.
TEST_F(KitsAllocationTest, WarmFramesAllocateNothing) {
  // A rhythm game with a long chart on two lanes, playing.
  plat::SceneObject* tmpl = world().createInactiveObject("Note");
  tmpl->add<plat::Sprite>(Solid(8, 8));
  plat::SceneObject* m0 = world().createObject("M0");
  plat::SceneObject* m1 = world().createObject("M1");
  auto* game = world().createObject("Game")->add<RhythmGame>();
  game->noteTemplate = tmpl;
  game->lineZeroTimePositions = {m0, m1};
  std::vector<RhythmGame_Note> chart;
  // The notes lie a quarter bit apart and alternate between lanes 0 and 1, so the last one has bit
  // 49.75. The chart is long enough to keep notes passing during the counted frames.
  for (int i = 0; i < 200; ++i) {
    RhythmGame_Note n;
    n.bit = 0.25f * i;
    n.lineIndex = i % 2;
    chart.push_back(n);
  }
  int misses = 0;
  // The handler counts each reported state change whatever its type. It only raises an integer, so
  // it adds no allocation of its own.
  game->noteStateChanged.add([&](plat::SceneObject*, RhythmGame::ESuccessType) { ++misses; });
  game->LoadNotes(chart, 140, 0);
  game->Play();

  // A spawner with living copies that fall and jump, not making new ones.
  plat::SceneObject* fish = world().createInactiveObject("Fish");
  fish->add<plat::CircleCollider>()->setTrigger(true);
  fish->add<plat::RigidBody>()->setGravityScale(0.1f);
  fish->add<InteractableObject>();
  fish->add<Mover_Fish>()->moveSpeed = 3;
  auto* spawner = world().createObject("Spawner")->add<InteractableObjectController>();
  // This lifetime and the genTime below are far longer than the 35 frames stepped, so the twenty
  // copies neither expire nor gain company, and the final count is still 20.
  spawner->lifeTime = 100;
  for (int i = 0; i < 20; ++i) spawner->CreateNewObject(fish->get<InteractableObject>());
  spawner->genTime = 1000;
  spawner->Play();

  plat::SceneObject* walker = world().createObject("Walker");
  // The far destination keeps the walker moving through the counted frames.
  walker->add<CharacterMovement>()->SetDestination({100, 0, 0});
  walker->add<MovePosition>();

  h.stepFrames(5);
  const int missesBefore = misses;
  testalloc::start();
  h.stepFrames(30);
  // Counting ends before the later checks, so whatever they allocate is left out.
  EXPECT_EQ(testalloc::stop(), 0);
  EXPECT_GT(misses, missesBefore) << "notes passed and were reported during the counted frames";
  EXPECT_EQ(spawner->activeObjects.size(), 20u);
}

}  // namespace
}  // namespace kits_motion
