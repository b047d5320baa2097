/*
 * Repeats engine frames until a quit, a refused frame or the frame limit, pacing only runs that
 * have a visible window.
 */
#include "platform/runtime/Driver.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/runtime/Engine.h"

namespace plat {

int runFrames(Engine& engine, std::int64_t maxFrames) {
  using Clock = std::chrono::steady_clock;
  // The limit counts from here, so an engine that has already run frames still gets maxFrames
  // more. Suspended rounds leave the counter alone and use up none of it.
  const std::uint64_t start = engine.framesRun();
  auto limitReached = [&] {
    return maxFrames >= 0 && engine.framesRun() - start >= static_cast<std::uint64_t>(maxFrames);
  };
  while (!engine.quitRequested() && !limitReached()) {
    auto frameStart = Clock::now();
    if (!engine.runFrame()) break;
    if (engine.headless()) continue;
    if (engine.suspended()) {
      // Minimised: wake for events now and then, draw nothing.
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    int fps = engine.world().time.targetFrameRate > 0 ? engine.world().time.targetFrameRate : 60;
    // Sleeping until a point measured from the frame's start deducts the work already done: at 60
    // the slot is 16666 microseconds, and a frame that overran it does not sleep.
    std::this_thread::sleep_until(frameStart + std::chrono::microseconds(1'000'000 / fps));
  }
  return engine.exitCode();
}

}  // namespace plat
