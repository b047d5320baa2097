/*
 * Counts CurTime down from maxTime, by frame time while running or by hand through Tick; both
 * reach Complete at zero.
 */
#include "app/timers/Timer.h"

#include <algorithm>

#include "platform/core/World.h"

namespace Nuvra::Module::Core {

float Timer::Progress() const {
  // The formula's limits without dividing by zero.
  if (maxTime == 0) return CurTime > 0 ? 0.0f : 1.0f;
  // With maxTime 10 and CurTime 4 this gives 0.6.
  return std::clamp(1.0f - CurTime / maxTime, 0.0f, 1.0f);
}

void Timer::StartTimer() {
  IsRunning = true;
  CurTime = maxTime;
}

void Timer::StopTimer() {
  IsRunning = false;
  CurTime = maxTime;
}

void Timer::Tick(float deltaTime) {
  CurTime -= deltaTime;
  if (CurTime <= 0) Complete();
}

void Timer::Complete() {
  // The state is reset before the listeners run, so one that calls StartTimer keeps the timer
  // running.
  IsRunning = false;
  CurTime = maxTime;
  timeEndCallback.raise();
  authorTimeEnd.invoke();
}

void Timer::onFrame() {
  if (!IsRunning) return;
  CurTime -= world().time.deltaTime;
  if (CurTime <= 0) Complete();
}

}  // namespace Nuvra::Module::Core
