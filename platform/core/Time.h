#pragma once
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>

namespace plat {

// Frame time of the world. Advanced once per frame by World::step; scaled
// values stand still at time scale 0.
struct Time {
  float deltaTime = 0;          // scaled seconds of the current frame
  float unscaledDeltaTime = 0;  // real seconds of the current frame
  float timeScale = 1;
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;  // unscaled seconds since start
  std::uint64_t frameCount = 0;
  int targetFrameRate = -1;  // -1: no cap

  void advance(float unscaledDt) {
    unscaledDeltaTime = unscaledDt;
    deltaTime = unscaledDt * timeScale;
    time += deltaTime;
    unscaledTime += unscaledDt;
    ++frameCount;
  }
};

// Wall clock in milliseconds, for rules that must not follow the game's time
// (rapid-tap refusal, stored dates). Injectable so tests can move it by hand.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::int64_t nowMs() const = 0;           // monotonic
  virtual std::int64_t unixMs() const = 0;          // calendar time
};

class SystemWallClock : public WallClock {
 public:
  std::int64_t nowMs() const override;
  std::int64_t unixMs() const override;
};

class FakeWallClock : public WallClock {
 public:
  std::int64_t nowMs() const override { return now_; }
  std::int64_t unixMs() const override { return unixBase_ + now_; }
  void advanceMs(std::int64_t ms) { now_ += ms; }
  void setUnixMs(std::int64_t ms) { unixBase_ = ms - now_; }

 private:
  std::int64_t now_ = 1'000'000;
  std::int64_t unixBase_ = 1'767'225'600'000;  // 2026-01-01
};

// The wall clock of a headless run: it follows the world's unscaled frame
// time, so what reads the wall clock (rapid-tap refusal, intervals between
// notices) reads the same on every run of the same input. Its calendar starts
// on a fixed day.
class FrameWallClock : public WallClock {
 public:
  explicit FrameWallClock(const Time& time) : time_(time) {}
  std::int64_t nowMs() const override {
    return 1'000'000 + static_cast<std::int64_t>(std::llround(time_.unscaledTime * 1000.0));
  }
  std::int64_t unixMs() const override { return 1'767'225'600'000 + nowMs(); }  // from 2026-01-01

 private:
  const Time& time_;
};

// The process wall clock; tests swap in a FakeWallClock.
WallClock& wallClock();
void setWallClock(std::shared_ptr<WallClock> clock);

// Measures elapsed wall time.
class Stopwatch {
 public:
  Stopwatch() : start_(wallClock().nowMs()) {}
  void restart() { start_ = wallClock().nowMs(); }
  std::int64_t elapsedMs() const { return wallClock().nowMs() - start_; }

 private:
  std::int64_t start_;
};

}  // namespace plat
