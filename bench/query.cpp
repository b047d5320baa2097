// Point query over 200 colliders through the physics broad phase, against a
// brute-force loop over the same colliders' bounds, in the same run; and the
// same query over 50 and 3,200 colliders spread at the same density, where
// the cost should grow with the logarithm of the count, not the count.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {

constexpr int kColliders = 200;

struct Layout {
  std::unique_ptr<plat::World> world = std::make_unique<plat::World>();
  std::vector<plat::Collider*> colliders;
  std::vector<plat::Rect2> bounds;
  std::vector<plat::Vec2> points;

  explicit Layout(int count) {
    const float kField = 40.0f * std::sqrt(static_cast<float>(count) / kColliders);
    plat::Random::seed(7);
    for (int i = 0; i < count; ++i) {
      plat::SceneObject* o = world->createObject("c");
      o->setPosition({plat::Random::range(0.0f, kField), plat::Random::range(0.0f, kField), 0});
      plat::Collider* c;
      if (i % 2) {
        auto* b = o->add<plat::BoxCollider>();
        b->setSize({plat::Random::range(0.5f, 3.0f), plat::Random::range(0.5f, 3.0f)});
        c = b;
      } else {
        auto* r = o->add<plat::CircleCollider>();
        r->setRadius(plat::Random::range(0.25f, 1.5f));
        c = r;
      }
      colliders.push_back(c);
      bounds.push_back(c->bounds());
    }
    for (int i = 0; i < 1024; ++i) points.push_back({plat::Random::range(0.0f, kField), plat::Random::range(0.0f, kField)});
  }
};

Layout& layout(int count = kColliders) {
  static std::map<int, std::unique_ptr<Layout>> made;
  auto& l = made[count];
  if (!l) l = std::make_unique<Layout>(count);
  return *l;
}

void BM_PointQuery(benchmark::State& state) {
  Layout& l = layout();
  plat::Physics& physics = plat::Physics::of(*l.world);
  std::vector<plat::Collider*> out;
  out.reserve(kColliders);
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    out.clear();
    physics.overlapPoint(l.points[i++ & 1023], out);
    found += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["hits_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PointQuery);

void BM_PointQueryAt(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Layout& l = layout(count);
  plat::Physics& physics = plat::Physics::of(*l.world);
  std::vector<plat::Collider*> out;
  out.reserve(static_cast<std::size_t>(count));
  std::size_t i = 0;
  for (auto _ : state) {
    out.clear();
    physics.overlapPoint(l.points[i++ & 1023], out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PointQueryAt)->Arg(50)->Arg(3200);

// The broad phase and exact tests alone, without bringing bodies up to their
// transforms first: shows what the per-query transform walk costs.
class CountHits final : public b2QueryCallback {
 public:
  b2Vec2 p;
  std::size_t hits = 0;
  bool ReportFixture(b2Fixture* f) override {
    hits += f->TestPoint(p);
    return true;
  }
};

void BM_BroadPhaseOnly(benchmark::State& state) {
  Layout& l = layout(static_cast<int>(state.range(0)));
  b2World& b2 = plat::Physics::of(*l.world).box2d();
  CountHits q;
  std::size_t i = 0;
  for (auto _ : state) {
    plat::Vec2 p = l.points[i++ & 1023];
    q.p.Set(p.x, p.y);
    b2AABB box;
    box.lowerBound.Set(p.x - 1e-4f, p.y - 1e-4f);
    box.upperBound.Set(p.x + 1e-4f, p.y + 1e-4f);
    b2.QueryAABB(&q, box);
  }
  state.counters["hits_per_query"] = static_cast<double>(q.hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BroadPhaseOnly)->Arg(50)->Arg(kColliders)->Arg(3200);

// The floor: every collider's bounds tested in a plain loop (no exact shape test).
void BM_BruteForceBounds(benchmark::State& state) {
  Layout& l = layout();
  std::vector<plat::Collider*> out;
  out.reserve(kColliders);
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    out.clear();
    plat::Vec2 p = l.points[i++ & 1023];
    for (int k = 0; k < kColliders; ++k)
      if (l.bounds[k].contains(p)) out.push_back(l.colliders[k]);
    found += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["hits_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BruteForceBounds);

}  // namespace

BENCHMARK_MAIN();
