// Sound: create, play and clean up 100 one-shot sounds per frame, through the
// sound manager, against the same work on bare engine sources and an idle frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/audio/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

using namespace Nuvra::Module::Core;

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kPerFrame = 100;

// Shorter than a frame: each sound ends in the frame after it started.
plat::ClipHandle blip() {
  // 800 samples at 48,000 Hz last 16.7 ms, half of the 33.3 ms frame.
  return plat::AudioClip::fromSamples("blip", 48000, 1, std::vector<std::int16_t>(800, 1000));
}

plat::AudioOptions quiet() {
  plat::AudioOptions o;
  o.record = false;
  return o;
}

void BM_IdleFrame(benchmark::State& state) {
  // The manager outlives a single benchmark, so it is reset before this world exists and again on
  // the last line, while the world and its audio system are still alive.
  SoundManager::ResetForTests();
  plat::World world;
  plat::AudioSystem audio(world, quiet());
  SoundManager::Instance();
  for (auto _ : state) world.step(kFrame);
  SoundManager::ResetForTests();
}
BENCHMARK(BM_IdleFrame);

void BM_EngineSources100(benchmark::State& state) {
  plat::World world;
  plat::AudioSystem audio(world, quiet());
  auto clip = blip();
  std::vector<plat::AudioSource*> live;
  live.reserve(4 * kPerFrame);
  for (auto _ : state) {
    // Runs backwards so that a finished source can be replaced by the last one, which this pass
    // has already checked or which is the same element. The index is tested before it is
    // decremented, so an empty list skips the body.
    for (std::size_t i = live.size(); i-- > 0;) {
      if (!live[i]->isPlaying()) {
        world.destroy(&live[i]->object());
        live[i] = live.back();
        live.pop_back();
      }
    }
    for (int i = 0; i < kPerFrame; ++i) {
      auto* s = world.createObject("s")->add<plat::AudioSource>();
      s->setClip(clip);
      s->play();
      live.push_back(s);
    }
    world.step(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * kPerFrame);
}
BENCHMARK(BM_EngineSources100);

void BM_SoundManager100(benchmark::State& state) {
  SoundManager::ResetForTests();
  plat::World world;
  plat::AudioSystem audio(world, quiet());
  SoundManager* sm = SoundManager::Instance();
  auto clip = blip();
  for (auto _ : state) {
    for (int i = 0; i < kPerFrame; ++i) sm->PlaySound(clip, 1, false, 0, "");
    world.step(kFrame);
  }
  // Read before the reset. A count that stays near a frame or two of sounds, instead of growing
  // with the iterations, shows that finished ones are removed.
  state.counters["live sounds"] = static_cast<double>(sm->audioList.size());
  state.SetItemsProcessed(state.iterations() * kPerFrame);
  SoundManager::ResetForTests();
}
BENCHMARK(BM_SoundManager100);

}  // namespace

BENCHMARK_MAIN();
