#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace plat {
class Engine;
class Renderable;
}  // namespace plat

namespace Bramblecove {

// --frame-costs FILE (development, for benchmarks): runs the frames itself and
// writes one line per frame: the world's step without drawing (logic), the
// engine's drawing of the frame to its 1280 x 720 off-screen surface, and the
// floor: the same frame's items (same pictures, transforms and tints) drawn
// again by a bare SDL2 loop onto the same surface, plus the frame's heap
// allocations on the main thread.
class FrameCosts {
 public:
  FrameCosts(plat::Engine& engine, const std::string& file);
  ~FrameCosts();
  bool ok() const { return out_ != nullptr; }
  // Runs frames until quit or maxFrames (negative: no limit); the exit code.
  int run(std::int64_t maxFrames);

 private:
  void drawFloor();
  std::string stageName() const;

  plat::Engine& engine_;
  std::FILE* out_ = nullptr;
  std::vector<plat::Renderable*> renderables_;
  plat::DrawList items_;
  std::vector<std::uint32_t> order_;
};

}  // namespace Bramblecove
