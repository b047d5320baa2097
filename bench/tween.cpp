// Tween steps against a plain loop that interpolates structs with the same
// easing (the floor) and against the tweening library from Debian's archive
// (the peer), on the same workloads, stepped at 1/30 s. Each benchmark times
// its own run and then the floor's in the same iteration, so the ratio is
// paired; heap allocations are counted with a replaced global allocator.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <tweeny/tweeny.h>
#include <vector>

#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "tests/testkit/AllocationCounter.h"

// ---------------------------------------------------------------- allocation count

namespace {
// Counting from static start-up on; the benchmarks read differences.
const bool g_counting = (testalloc::start(), true);
long long allocations() { return testalloc::count(); }
}  // namespace

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 30.0f;
constexpr int kTweens = 1250;
constexpr int kSequences = 312;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }
float outQuad(float u) { return u * (2 - u); }
// Ten durations from 0.5 to 1.4 s, so the looping tweens do not all wrap on the same frame; item
// 13 gets 0.8 s.
float durationOf(int i) { return 0.5f + static_cast<float>(i % 10) * 0.1f; }
// 37 and 23 share no factor, so a target repeats only after 851 items. Item 40 goes to (3, 17, 0).
plat::Vec3 targetOf(int i) { return {static_cast<float>(i % 37), static_cast<float>(i % 23), 0}; }

// ---------------------------------------------------------------- floors

// What a tween needs at the least: end points, clock, easing, one write.
struct PlainTween {
  plat::Vec3 from, to, value;
  float elapsed = 0, duration = 1;
};

struct PositionFloor {
  std::vector<PlainTween> items;
  PositionFloor() {
    items.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) items.push_back({{0, 0, 0}, targetOf(i), {0, 0, 0}, 0, durationOf(i)});
  }
  void step(float dt) {
    for (PlainTween& t : items) {
      t.elapsed += dt;
      // Subtracting the duration, rather than going back to 0, carries the overshoot into the next
      // loop. One subtraction is enough because a 1/30 s step is far shorter than the shortest
      // duration, and it keeps the easing input below 1.
      if (t.elapsed >= t.duration) t.elapsed -= t.duration;
      t.value = plat::lerp(t.from, t.to, outQuad(t.elapsed / t.duration));
    }
    benchmark::DoNotOptimize(items.data());
  }
};

// move 0.5 s, wait 0.3 s, scale 0.4 s, a callback at the start and the end.
struct PlainSequence {
  plat::Vec3 from, to, pos;
  float scaleFrom = 1, scaleTo = 1.5f, scale = 1;
  float elapsed = 0;
  int calls = 0;
};

struct SequenceFloor {
  std::vector<PlainSequence> items;
  SequenceFloor() {
    items.reserve(kSequences);
    for (int i = 0; i < kSequences; ++i) items.push_back({{0, 0, 0}, targetOf(i), {0, 0, 0}});
  }
  void step(float dt) {
    // The sum of the three phases: 0.5 + 0.3 + 0.4.
    constexpr float kLen = 1.2f;
    for (PlainSequence& s : items) {
      float before = s.elapsed;
      s.elapsed += dt;
      if (before == 0) ++s.calls;
      if (s.elapsed >= kLen) {
        s.elapsed -= kLen;
        // Passing the end counts two calls: the end callback of the finished run and the start
        // callback of the next.
        s.calls += 2;
      }
      float t = s.elapsed;
      if (t < 0.5f) s.pos = plat::lerp(s.from, s.to, outQuad(t / 0.5f));
      else s.pos = s.to;
      // Before 0.8 s the scale is left as it was, which makes 0.5 to 0.8 s the wait. At t = 1.0
      // the phase is half done, the easing gives 0.75 and the scale is 1.375.
      if (t >= 0.8f) s.scale = plat::lerp(s.scaleFrom, s.scaleTo, outQuad((t - 0.8f) / 0.4f));
    }
    benchmark::DoNotOptimize(items.data());
  }
};

// ---------------------------------------------------------------- our tweens

struct OurWorld {
  plat::World world;
  // Declared after the world it is built on, so it is constructed second and destroyed first;
  // swapping the two members would break that.
  plat::TweenSystem tweens{world};
  std::vector<plat::SceneObject*> objects;
  explicit OurWorld(int n) {
    world.reserve(n + 8, 8, 8);
    for (int i = 0; i < n; ++i) objects.push_back(world.createObject("o"));
  }
  // Advances the clock and runs the tween pass directly instead of calling world.step(), so the
  // measured time leaves out the rest of a frame. The clock goes first, so the pass works with
  // this frame's time.
  void step() {
    world.time.advance(kFrame);
    tweens.afterFrame(world);
  }
};

// Turns totals in seconds into nanoseconds per item: 0.005 s over 100 iterations of 1,250 tweens
// is 40 ns. Both times cover the same number of items, so their ratio needs no scaling.
// Allocations are given per iteration, not per item.
void report(benchmark::State& state, double mine, double floor, long long allocs, int perIteration,
            const char* unit = "ns_per_tween") {
  const double n = static_cast<double>(state.iterations()) * perIteration;
  state.counters[unit] = mine * 1e9 / n;
  state.counters["floor_ns"] = floor * 1e9 / n;
  state.counters["x_floor"] = mine / floor;
  state.counters["allocs_per_iter"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

void BM_PositionTweens(benchmark::State& state) {
  OurWorld w(kTweens);
  for (int i = 0; i < kTweens; ++i)
    plat::moveTo(w.objects[i], targetOf(i), durationOf(i)).loops(plat::kLoopForever);
  PositionFloor floor;
  // A second reference: the floor's loop writing the same scene objects
  // through their handles, i.e. what the engine's own setters cost.
  OurWorld other(kTweens);
  std::vector<plat::ObjectRef> refs(other.objects.begin(), other.objects.end());
  PositionFloor objectFloor;
  // 30 frames make one second, enough for each tween to have started and for the shorter ones to
  // have looped, so first-use work stays out of the figures.
  for (int i = 0; i < 30; ++i) w.step();  // warm
  double mine = 0, base = 0, objects = 0;
  long long allocs = 0;
  for (auto _ : state) {
    // The allocation count is read outside the two clock readings, so that reading it is not
    // charged to the tweens.
    const long long a0 = allocations();
    auto t0 = Clock::now();
    w.step();
    auto t1 = Clock::now();
    allocs += allocations() - a0;
    floor.step(kFrame);
    auto t2 = Clock::now();
    // This interval covers the interpolation as well as the lookup and the setter, so it compares
    // with a whole tween step and not just with the write.
    objectFloor.step(kFrame);
    for (int i = 0; i < kTweens; ++i)
      if (plat::SceneObject* o = other.world.get(refs[i].id())) o->setPosition(objectFloor.items[i].value);
    auto t3 = Clock::now();
    mine += seconds(t0, t1);
    base += seconds(t1, t2);
    objects += seconds(t2, t3);
    // Only the tween step is reported as the iteration's time. The floors run in the same
    // iteration but reach the output through report() and the counters alone, which is why the
    // benchmark is registered with UseManualTime().
    state.SetIterationTime(seconds(t0, t1));
  }
  report(state, mine, base, allocs, kTweens);
  state.counters["object_floor_ns"] = objects * 1e9 / (static_cast<double>(state.iterations()) * kTweens);
  state.counters["x_object_floor"] = mine / objects;
}
BENCHMARK(BM_PositionTweens)->UseManualTime();

void BM_PositionTweensPeer(benchmark::State& state) {
  using T = tweeny::tween<float, float, float>;
  std::vector<T> peers;
  std::vector<PlainTween> out(kTweens);
  std::vector<float> progressPerFrame;
  peers.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    plat::Vec3 to = targetOf(i);
    peers.push_back(tweeny::from(0.f, 0.f, 0.f).to(to.x, to.y, to.z).during(1000).via(tweeny::easing::quadraticOut));
    // The peer is stepped by a fraction of its length, so the nominal 1000 ms set above does not
    // matter. A 0.5 s tween moves on by 0.067 a frame and ends after about 15 frames.
    progressPerFrame.push_back(kFrame / durationOf(i));
  }
  PositionFloor floor;
  double mine = 0, base = 0;
  long long allocs = 0;
  for (auto _ : state) {
    const long long a0 = allocations();
    auto t0 = Clock::now();
    for (int i = 0; i < kTweens; ++i) {
      T& p = peers[i];
      // The peer's progress stops at 1, so a finished tween is rewound on the following frame and
      // starts from exactly 0, without the overshoot that the floor carries over.
      if (p.progress() >= 1.0f) p.seek(0.0f, true);
      const auto& v = p.step(progressPerFrame[i]);
      out[i].value = {v[0], v[1], v[2]};
    }
    benchmark::DoNotOptimize(out.data());
    auto t1 = Clock::now();
    allocs += allocations() - a0;
    floor.step(kFrame);
    auto t2 = Clock::now();
    mine += seconds(t0, t1);
    base += seconds(t1, t2);
    state.SetIterationTime(seconds(t0, t1));
  }
  report(state, mine, base, allocs, kTweens);
}
BENCHMARK(BM_PositionTweensPeer)->UseManualTime();

void BM_Sequences(benchmark::State& state) {
  OurWorld w(kSequences);
  long long calls = 0;
  // The same phases as the floor: 0.5 s of movement, a 0.3 s wait and 0.4 s of scaling, with a
  // callback at either end.
  for (int i = 0; i < kSequences; ++i) {
    plat::SceneObject* o = w.objects[i];
    plat::sequence()
        .appendCallback([&calls] { ++calls; })
        .append(plat::moveTo(o, targetOf(i), 0.5f))
        .appendInterval(0.3f)
        .append(plat::scaleTo(o, 1.5f, 0.4f))
        .appendCallback([&calls] { ++calls; })
        .loops(plat::kLoopForever);
  }
  SequenceFloor floor;
  OurWorld other(kSequences);
  std::vector<plat::ObjectRef> refs(other.objects.begin(), other.objects.end());
  SequenceFloor objectFloor;
  for (int i = 0; i < 30; ++i) w.step();
  double mine = 0, base = 0, objects = 0;
  long long allocs = 0;
  for (auto _ : state) {
    const long long a0 = allocations();
    auto t0 = Clock::now();
    w.step();
    auto t1 = Clock::now();
    allocs += allocations() - a0;
    floor.step(kFrame);
    auto t2 = Clock::now();
    objectFloor.step(kFrame);
    for (int i = 0; i < kSequences; ++i)
      if (plat::SceneObject* o = other.world.get(refs[i].id())) {
        const PlainSequence& s = objectFloor.items[i];
        // Writes only what the current phase changes: position up to 0.5 s, scale from 0.8 s,
        // nothing during the wait.
        if (s.elapsed < 0.5f) o->setPosition(s.pos);
        else if (s.elapsed >= 0.8f) o->setLocalScale({s.scale, s.scale, s.scale});
      }
    auto t3 = Clock::now();
    mine += seconds(t0, t1);
    base += seconds(t1, t2);
    objects += seconds(t2, t3);
    state.SetIterationTime(seconds(t0, t1));
  }
  benchmark::DoNotOptimize(calls);
  report(state, mine, base, allocs, kSequences, "ns_per_sequence");
  state.counters["object_floor_ns"] = objects * 1e9 / (static_cast<double>(state.iterations()) * kSequences);
  state.counters["x_object_floor"] = mine / objects;
}
BENCHMARK(BM_Sequences)->UseManualTime();

void BM_SequencesPeer(benchmark::State& state) {
  // One multi-point tween per sequence: position and scale, with a hold.
  auto make = [](plat::Vec3 to) {
    // Four channels: x, y, z and scale. The second segment repeats the end values of the first,
    // which makes it a 300 ms hold; the three add up to 1200 ms.
    return tweeny::from(0.f, 0.f, 0.f, 1.f)
        .to(to.x, to.y, to.z, 1.f)
        .during(500)
        .to(to.x, to.y, to.z, 1.f)
        .during(300)
        .to(to.x, to.y, to.z, 1.5f)
        .during(400)
        .via(tweeny::easing::quadraticOut);
  };
  using T = tweeny::tween<float, float, float, float>;
  std::vector<T> peers;
  std::vector<PlainSequence> out(kSequences);
  peers.reserve(kSequences);
  for (int i = 0; i < kSequences; ++i) peers.push_back(make(targetOf(i)));
  // Rounds 33.33 to 33 whole milliseconds. Being an integer, it selects the peer's step by time,
  // where a float would be taken as a fraction of the length. A 1200 ms run therefore takes 37
  // steps.
  const auto stepMs = static_cast<std::int32_t>(kFrame * 1000 + 0.5f);
  SequenceFloor floor;
  double mine = 0, base = 0;
  long long allocs = 0;
  for (auto _ : state) {
    const long long a0 = allocations();
    auto t0 = Clock::now();
    for (int i = 0; i < kSequences; ++i) {
      T& p = peers[i];
      if (p.progress() >= 1.0f) {
        // No callbacks are registered with the peer, so the end and start calls are counted by
        // hand at each rewind.
        out[i].calls += 2;
        p.seek(0.0f, true);
      }
      const auto& v = p.step(stepMs);
      out[i].pos = {v[0], v[1], v[2]};
      out[i].scale = v[3];
    }
    benchmark::DoNotOptimize(out.data());
    auto t1 = Clock::now();
    allocs += allocations() - a0;
    floor.step(kFrame);
    auto t2 = Clock::now();
    mine += seconds(t0, t1);
    base += seconds(t1, t2);
    state.SetIterationTime(seconds(t0, t1));
  }
  report(state, mine, base, allocs, kSequences, "ns_per_sequence");
}
BENCHMARK(BM_SequencesPeer)->UseManualTime();

// Create 1250 tweens of 0.1 s, run them to their end (4 frames) and let them go.
constexpr int kLifeFrames = 4;

void BM_CreateRunDestroy(benchmark::State& state) {
  OurWorld w(kTweens);
  std::vector<PlainTween> floorItems;
  floorItems.reserve(kTweens);
  double mine = 0, base = 0;
  long long allocs = 0;
  int completed = 0;
  for (auto _ : state) {
    const long long a0 = allocations();
    auto t0 = Clock::now();
    for (int i = 0; i < kTweens; ++i)
      plat::moveTo(w.objects[i], targetOf(i), 0.1f).onComplete([&completed] { ++completed; });
    // Three frames add up to just 0.1 s, where rounding could leave a tween unfinished; the fourth
    // makes sure that the end is passed.
    for (int f = 0; f < kLifeFrames; ++f) w.step();
    auto t1 = Clock::now();
    allocs += allocations() - a0;
    for (int i = 0; i < kTweens; ++i) floorItems.push_back({{0, 0, 0}, targetOf(i), {0, 0, 0}, 0, 0.1f});
    for (int f = 0; f < kLifeFrames; ++f) {
      for (PlainTween& t : floorItems) {
        // These items run once, so the clock is held at the duration instead of wrapping, and the
        // last frame lands on the target.
        t.elapsed = std::min(t.elapsed + kFrame, t.duration);
        t.value = plat::lerp(t.from, t.to, outQuad(t.elapsed / t.duration));
      }
      benchmark::DoNotOptimize(floorItems.data());
    }
    // Clearing keeps the capacity reserved before the loop, so refilling the list in the next
    // iteration allocates nothing.
    floorItems.clear();
    auto t2 = Clock::now();
    mine += seconds(t0, t1);
    base += seconds(t1, t2);
    state.SetIterationTime(seconds(t0, t1));
  }
  // A tween still alive here would mean that iterations piled up on one another, so the figures
  // would no longer be for 1,250 tweens.
  if (w.tweens.liveTweens() != 0) state.SkipWithError("tweens outlived their run");
  benchmark::DoNotOptimize(completed);
  report(state, mine, base, allocs, kTweens);
}
BENCHMARK(BM_CreateRunDestroy)->UseManualTime();

void BM_CreateRunDestroyPeer(benchmark::State& state) {
  using T = tweeny::tween<float, float, float>;
  std::vector<T> peers;
  std::vector<PlainTween> out(kTweens);
  std::vector<PlainTween> floorItems;
  floorItems.reserve(kTweens);
  peers.reserve(kTweens);
  const auto stepMs = static_cast<std::int32_t>(kFrame * 1000 + 0.5f);
  double mine = 0, base = 0;
  long long allocs = 0;
  for (auto _ : state) {
    const long long a0 = allocations();
    auto t0 = Clock::now();
    for (int i = 0; i < kTweens; ++i) {
      plat::Vec3 to = targetOf(i);
      peers.push_back(tweeny::from(0.f, 0.f, 0.f).to(to.x, to.y, to.z).during(100).via(tweeny::easing::quadraticOut));
    }
    // Four steps of 33 ms reach 132 ms and pass the 100 ms length; three would stop at 99.
    for (int f = 0; f < kLifeFrames; ++f) {
      for (int i = 0; i < kTweens; ++i) {
        const auto& v = peers[i].step(stepMs);
        out[i].value = {v[0], v[1], v[2]};
      }
      benchmark::DoNotOptimize(out.data());
    }
    // Inside the timed part, since letting the tweens go belongs to the cost. The list keeps its
    // capacity, so the allocations counted come from the tweens themselves and not from the list
    // growing.
    peers.clear();
    auto t1 = Clock::now();
    allocs += allocations() - a0;
    for (int i = 0; i < kTweens; ++i) floorItems.push_back({{0, 0, 0}, targetOf(i), {0, 0, 0}, 0, 0.1f});
    for (int f = 0; f < kLifeFrames; ++f) {
      for (PlainTween& t : floorItems) {
        t.elapsed = std::min(t.elapsed + kFrame, t.duration);
        t.value = plat::lerp(t.from, t.to, outQuad(t.elapsed / t.duration));
      }
      benchmark::DoNotOptimize(floorItems.data());
    }
    floorItems.clear();
    auto t2 = Clock::now();
    mine += seconds(t0, t1);
    base += seconds(t1, t2);
    state.SetIterationTime(seconds(t0, t1));
  }
  report(state, mine, base, allocs, kTweens);
}
BENCHMARK(BM_CreateRunDestroyPeer)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
