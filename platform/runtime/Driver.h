#pragma once
#include <cstdint>

namespace plat {

class Engine;

// Runs frames until the engine quits or maxFrames ran (negative: no limit);
// returns the engine's exit code.
// Window: frame time measured on the wall clock, capped at the world's
// target frame rate (60 when it sets none); while minimised it idles.
// Headless: fixed frame time, no cap.
int runFrames(Engine& engine, std::int64_t maxFrames = -1);

}  // namespace plat
