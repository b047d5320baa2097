// What destroying N objects costs as N grows: N scene objects, each with a
// child, a per-frame component and one waiting step sequence, all started,
// then destroyed (each through destroy(), drained at the end of one frame)
// or unloaded with their scene. Per object the cost should stay flat from
// 1,000 to 20,000.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/World.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

class Mover : public plat::Component {
 protected:
  void onFrame() override { object().setLocalPosition(object().localPosition() + plat::Vec3{0.01f, 0, 0}); }
};

class Waiter : public plat::Component {
 protected:
  void onStart() override { startSequence(CLoop()); }
  plat::Task CLoop() {
    for (;;) co_await plat::seconds(1.0f);
  }
};

struct Scene {
  std::unique_ptr<plat::World> world = std::make_unique<plat::World>();
  plat::SceneId scene = plat::kNoScene;
  std::vector<plat::SceneObject*> objects;
  explicit Scene(int n) {
    scene = world->createScene("Bench");
    world->setActiveScene(scene);
    objects.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      plat::SceneObject* o = world->createObject("o");
      o->add<Mover>();
      o->add<Waiter>();
      world->createObject("child", o)->add<Mover>();
      objects.push_back(o);
    }
    world->step(kFrame);  // every component started, every sequence waiting
  }
};

void perObject(benchmark::State& state) {
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DestroyEach(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Scene>(n);
    state.ResumeTiming();
    for (plat::SceneObject* o : s->objects) s->world->destroy(o);
    s->world->step(kFrame);
    state.PauseTiming();
    if (s->world->objectCount() != 0) state.SkipWithError("objects survived");
    s.reset();
    state.ResumeTiming();
  }
  perObject(state);
}
BENCHMARK(BM_DestroyEach)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_UnloadScene(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Scene>(n);
    state.ResumeTiming();
    s->world->unloadScene(s->scene);
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  perObject(state);
}
BENCHMARK(BM_UnloadScene)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
