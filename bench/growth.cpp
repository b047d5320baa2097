// How costs grow with the size of a scene: destroying N objects (per object,
// at 1,000 and 20,000) and a point query over N colliders at the same density
// (50 and 3,200). Flat per-item figures mean linear destruction and
// logarithmic queries.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {

class Ticker final : public plat::Component {
 public:
  int frames = 0;
  void onFrame() override { ++frames; }
};

// N root objects, each with a child, two components on each; all destroyed in
// one frame, in the order they were made.
void BM_DestroyObjects(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    plat::World world;
    std::vector<plat::SceneObject*> made;
    made.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      plat::SceneObject* o = world.createObject("o");
      o->add<Ticker>();
      plat::SceneObject* kid = world.createObject("k");
      kid->setParent(o);
      kid->add<Ticker>();
      made.push_back(o);
    }
    world.step(1.0f / 30);
    auto t0 = std::chrono::steady_clock::now();
    for (plat::SceneObject* o : made) world.destroy(o);
    world.step(1.0f / 30);
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DestroyObjects)->Arg(1000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Colliders at a fixed density (one per 8 square units), so a query meets about
// the same number of shapes whatever N is; nothing moves between queries.
void BM_PointQueryGrowth(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const float side = std::sqrt(8.0f * static_cast<float>(n));
  auto world = std::make_unique<plat::World>();
  plat::Random::seed(11);
  for (int i = 0; i < n; ++i) {
    plat::SceneObject* o = world->createObject("c");
    o->setPosition({plat::Random::range(0.0f, side), plat::Random::range(0.0f, side), 0});
    if (i % 2) o->add<plat::BoxCollider>()->setSize({1.5f, 1.5f});
    else o->add<plat::CircleCollider>()->setRadius(0.8f);
  }
  std::vector<plat::Vec2> points;
  for (int i = 0; i < 1024; ++i) points.push_back({plat::Random::range(0.0f, side), plat::Random::range(0.0f, side)});
  plat::Physics& physics = plat::Physics::of(*world);
  std::vector<plat::Collider*> out;
  out.reserve(64);
  std::size_t i = 0;
  for (auto _ : state) {
    out.clear();
    physics.overlapPoint(points[i++ & 1023], out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PointQueryGrowth)->Arg(50)->Arg(3200);

}  // namespace

BENCHMARK_MAIN();
