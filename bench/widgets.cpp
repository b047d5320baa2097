// The progress bars' per-frame cost: 200 bars each with a running charge
// (a step sequence resumed every frame) against the floor of 200 plain
// per-frame components moving a slider value the same way; and the heap
// allocations a warm charging frame makes (counted with a replaced global
// allocator; the goal is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "app/effects/SmoothSlider.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"
#include "tests/testkit/AllocationCounter.h"

namespace {
// Counting from static start-up on; the benchmarks read differences.
const bool g_counting = (testalloc::start(), true);
long long allocations() { return testalloc::count(); }
}  // namespace

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kBars = 200;

// The floor: the same fill written as a plain per-frame component.
class PlainFill : public plat::Component {
 public:
  plat::Slider* slider = nullptr;

 protected:
  void onFrame() override { slider->setValue(slider->value() + 0.001f * world().time.deltaTime); }
};

struct Bars {
  plat::World world;
  explicit Bars(bool charges) {
    world.reserve(kBars + 8, 3 * kBars + 8, kBars + 8);
    for (int i = 0; i < kBars; ++i) {
      plat::SceneObject* o = world.createObject("Bar");
      auto* s = o->add<plat::Slider>();
      s->setRange(0, 1e9f);  // never full: every charge runs for the whole measurement
      if (charges) {
        o->add<Saporina::SmoothSlider>()->AddProgress(1e6f, 1e9f);
      } else {
        o->add<PlainFill>()->slider = s;
      }
    }
    for (int i = 0; i < 10; ++i) world.step(kFrame);
  }
};

void BM_ChargingBars(benchmark::State& state) {
  Bars bars(true);
  long long frames = 0;
  const long long before = allocations();
  for (auto _ : state) {
    bars.world.step(kFrame);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_ChargingBars);

void BM_PlainFillFloor(benchmark::State& state) {
  Bars bars(false);
  long long frames = 0;
  const long long before = allocations();
  for (auto _ : state) {
    bars.world.step(kFrame);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_PlainFillFloor);

}  // namespace

BENCHMARK_MAIN();
