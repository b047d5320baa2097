/*
 * Installs a captured log, a fake clock and a fixed random seed, then advances its own world in
 * kFrame steps; the destructor removes the log sink and clock again.
 */
#include "tests/testkit/Headless.h"

namespace testkit {

std::filesystem::path artefactDir(const std::string& name) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "bramblecove-test-artefacts" / name;
  std::filesystem::create_directories(dir);
  return dir;
}

Headless::Headless()
    : clock_(std::make_shared<plat::FakeWallClock>()), log_(std::make_shared<plat::CaptureLogSink>()) {
  plat::Log::addSink(log_);
  plat::Log::setTerminalEnabled(std::getenv("BRAMBLE_TEST_LOG") != nullptr);
  plat::setWallClock(clock_);
  plat::Random::seed(12345);
  world_ = std::make_unique<plat::World>();
}

Headless::~Headless() {
  // The world goes first, so its teardown still has the fake clock and captured log.
  world_.reset();
  plat::setWallClock(nullptr);
  plat::Log::removeSink(log_);
  plat::Log::setTerminalEnabled(true);
}

void Headless::stepFrames(int n) {
  for (int i = 0; i < n; ++i) world_->step(kFrame);
}

void Headless::stepSeconds(float s) {
  // The slack keeps rounding in summed frame times from adding a frame.
  double end = world_->time.time + s - 1e-6;
  int guard = 0;
  while (world_->time.time < end && guard++ < 1'000'000) {
    if (world_->time.timeScale <= 0) {
      // Paused: scaled time cannot advance; step the frames the wall would.
      int frames = static_cast<int>(s / kFrame + 0.5f);
      // Counts all of s even when the pause began midway: 0.5 s gives 15 frames.
      stepFrames(frames);
      return;
    }
    world_->step(kFrame);
  }
}

}  // namespace testkit
