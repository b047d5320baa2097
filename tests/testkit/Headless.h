#pragma once
// Headless test fixture: a fresh world at 1/30 s frames, a seeded random
// source, a fake wall clock and a captured log.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace testkit {

constexpr float kFrame = 1.0f / 30.0f;

class Headless {
 public:
  Headless();
  ~Headless();
  plat::World& world() { return *world_; }
  plat::FakeWallClock& clock() { return *clock_; }
  plat::CaptureLogSink& log() { return *log_; }
  void stepFrames(int n = 1);
  // Steps whole frames until at least s seconds of scaled frame time passed.
  void stepSeconds(float s);
  // Steps frames (at most maxFrames) until pred holds; returns whether it did.
  template <class Pred>
  bool stepUntil(Pred pred, int maxFrames = 30 * 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      stepFrames(1);
    }
    return pred();
  }

 private:
  std::unique_ptr<plat::World> world_;
  std::shared_ptr<plat::FakeWallClock> clock_;
  std::shared_ptr<plat::CaptureLogSink> log_;
};

// A folder under the system's temporary folder for pictures a test keeps for
// people to look at, made if missing and left after the run
// (<tmp>/bramblecove-test-artefacts/<name>).
std::filesystem::path artefactDir(const std::string& name);

// gtest fixture form.
class HeadlessTest : public ::testing::Test {
 protected:
  Headless h;
  plat::World& world() { return h.world(); }
};

}  // namespace testkit
