// One frame of a world of 1000 active objects, each with one per-frame
// component, and the heap allocations such a frame makes once warm (counted
// with a replaced global allocator; the goal is none). Variants add what a
// game scene also runs each frame: step sequences waiting a frame or a time,
// and a full tween pool.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "tests/testkit/AllocationCounter.h"

namespace {
// Counting from static start-up on; the benchmarks read differences.
const bool g_counting = (testalloc::start(), true);
long long allocations() { return testalloc::count(); }
}  // namespace

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kObjects = 1000;

// The least a per-frame component does: read the frame time, move a little.
class Drifter : public plat::Component {
 protected:
  void onFrame() override {
    plat::Vec3 p = object().localPosition();
    p.x += world().time.deltaTime;
    if (p.x > 10) p.x = 0;
    object().setLocalPosition(p);
  }
};

// Waits a frame, then a scaled time, over and over.
class Waiter : public plat::Component {
 protected:
  void onStart() override { startSequence(CLoop()); }
  plat::Task CLoop() {
    for (;;) {
      co_await plat::nextFrame();
      co_await plat::seconds(0.1f);
    }
  }
};

struct Scene {
  plat::World world;
  std::vector<plat::SceneObject*> objects;
  explicit Scene(bool sequences) {
    world.reserve(kObjects + 8, 2 * kObjects + 8, kObjects + 8);
    for (int i = 0; i < kObjects; ++i) {
      plat::SceneObject* o = world.createObject("o");
      o->add<Drifter>();
      if (sequences) o->add<Waiter>();
      objects.push_back(o);
    }
  }
};

void measure(benchmark::State& state, plat::World& world) {
  for (int i = 0; i < 60; ++i) world.step(kFrame);  // warm: starts run, tables settle
  long long allocs = 0;
  for (auto _ : state) {
    const long long a0 = allocations();
    world.step(kFrame);
    allocs += allocations() - a0;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(kObjects), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

// The floor: the same work as plain virtual calls over a vector.
struct Plain {
  virtual ~Plain() = default;
  virtual void frame(float dt) = 0;
};
struct PlainDrifter : Plain {
  plat::Vec3 p;
  void frame(float dt) override {
    p.x += dt;
    if (p.x > 10) p.x = 0;
  }
};

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> items;
  for (int i = 0; i < kObjects; ++i) items.push_back(std::make_unique<PlainDrifter>());
  for (auto _ : state) {
    for (auto& it : items) it->frame(kFrame);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_Frame1000Components(benchmark::State& state) {
  Scene s(false);
  measure(state, s.world);
}
BENCHMARK(BM_Frame1000Components);

void BM_Frame1000ComponentsAndSequences(benchmark::State& state) {
  Scene s(true);
  measure(state, s.world);
}
BENCHMARK(BM_Frame1000ComponentsAndSequences);

// Plus the full tween pool: 1250 endless tweens and 312 endless sequences
// with callbacks, over the same objects.
void BM_Frame1000ComponentsAndTweens(benchmark::State& state) {
  Scene s(false);
  plat::TweenSystem tweens(s.world);
  long long calls = 0;
  for (int i = 0; i < 1250; ++i)
    plat::scaleTo(s.objects[i % kObjects], 1.2f, 0.5f + 0.01f * static_cast<float>(i % 50))
        .loops(plat::kLoopForever, plat::LoopType::Yoyo);
  for (int i = 0; i < 312; ++i)
    plat::sequence()
        .appendCallback([&calls] { ++calls; })
        .append(plat::localRotateTo(s.objects[i], 90, 0.4f))
        .appendInterval(0.2f)
        .append(plat::localRotateTo(s.objects[i], 0, 0.4f))
        .loops(plat::kLoopForever)
        .tag("spin");
  measure(state, s.world);
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Frame1000ComponentsAndTweens);

}  // namespace

BENCHMARK_MAIN();
