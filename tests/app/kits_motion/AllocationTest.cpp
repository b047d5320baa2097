// Warm frames of the rhythm game, the spawner and the movers make no heap
// allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/kits/CharacterMovement.h"
#include "app/kits/InteractableObjectController.h"
#include "app/kits/MovePosition.h"
#include "app/kits/Mover_Fish.h"
#include "app/kits/RhythmGame.h"
#include "tests/app/kits_motion/KitsMotionFixture.h"

namespace {
// Relaxed order is enough for this counter, as only its total matters and no other data is
// published through it.
std::atomic<long> g_allocations{0};
// Off by default, so that allocations made by the test framework and by building the scene are not
// counted.
std::atomic<bool> g_counting{false};
}  // namespace

// Every form of the global allocation functions, so they all pair up.
namespace {
// Malloc may return null for a size of 0, which the throwing forms would take for a failure, so at
// least one byte is requested. A null result is passed on, and each operator decides what to make
// of it.
void* counted(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
// aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 20 bytes at
// alignment 16 become (20 + 15) / 16 * 16 = 32.
void* countedAligned(std::size_t n, std::align_val_t a) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t al = static_cast<std::size_t>(a);
  return std::aligned_alloc(al, (n + al - 1) / al * al);
}
}  // namespace

// Replaces the operator for the whole program, so allocations made inside the game code are
// counted as well as those of the test.
void* operator new(std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
// The nothrow forms hand a null on to the caller instead of throwing.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = countedAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  if (void* p = countedAligned(n, a)) return p;
  throw std::bad_alloc();
}
// Memory from malloc and from aligned_alloc is released by the same free, so the forms below can
// ignore size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace kits_motion {
namespace {

class KitsAllocationTest : public KitsMotionTest {};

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
  // Notes sit at bits 0, 0.25 and so on up to 49.75, switching lanes each time, so that some keep
  // passing while frames are counted.
  for (int i = 0; i < 200; ++i) {
    RhythmGame_Note n;
    n.bit = 0.25f * i;
    n.lineIndex = i % 2;
    chart.push_back(n);
  }
  int misses = 0;
  // The handler only raises an integer and adds no allocation of its own.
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
  // Together with the genTime of 1000 below, this keeps the 20 copies unchanged: none expires and
  // none is added during the frames stepped.
  spawner->lifeTime = 100;
  for (int i = 0; i < 20; ++i) spawner->CreateNewObject(fish->get<InteractableObject>());
  spawner->genTime = 1000;
  spawner->Play();

  plat::SceneObject* walker = world().createObject("Walker");
  walker->add<CharacterMovement>()->SetDestination({100, 0, 0});
  walker->add<MovePosition>();

  // The first frames may still allocate while buffers grow to size; counting begins after them.
  h.stepFrames(5);
  const int missesBefore = misses;
  g_allocations = 0;
  g_counting = true;
  h.stepFrames(30);
  // Switched off before the checks, since the test framework may allocate while reporting.
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  // Without this, a game standing still would also pass with zero allocations.
  EXPECT_GT(misses, missesBefore) << "notes passed and were reported during the counted frames";
  EXPECT_EQ(spawner->activeObjects.size(), 20u);
}

}  // namespace
}  // namespace kits_motion
