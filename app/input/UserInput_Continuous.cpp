/*
 * Paces taps with two timers that start together: one spans the whole action, the other the
 * opening part in which taps are ignored. Press either starts an action or marks one as queued,
 * and the action timer's end starts the queued one.
 */
#include "app/input/UserInput_Continuous.h"

#include <algorithm>

#include "app/timers/Timer.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

// The defaults give 0.667 - 0.5 = 0.167 seconds; an _enableTime longer than the action gives 0,
// not a negative time.
float UserInput_Continuous::disableTime() const { return std::max(actionTime - _enableTime, 0.0f); }

Timer* UserInput_Continuous::ActionTimer() const { return _actionTimer.get(); }
Timer* UserInput_Continuous::ClickDisableTimer() const { return _clickDisableTimer.get(); }

void UserInput_Continuous::onStart() {
  UserInput::onStart();
  SetUpTimers();
}

void UserInput_Continuous::SetUpTimers() {
  if (_actionTimer && _clickDisableTimer) return;
  auto* action = object().add<Timer>();
  action->maxTime = actionTime;
  // A full CurTime is the idle state, the one in which Press starts an action at once.
  action->CurTime = actionTime;
  action->IsRunning = false;
  action->timeEndCallback.add(this, &UserInput_Continuous::OnActionTimerEnd);
  auto* disable = object().add<Timer>();
  disable->maxTime = disableTime();
  disable->CurTime = disable->maxTime;
  disable->IsRunning = false;
  disable->timeEndCallback.add(this, [this] { _clickable = true; });
  _actionTimer = action;
  _clickDisableTimer = disable;
}

void UserInput_Continuous::Press(const PointerActionPtr& pointer) {
  const plat::Ref<UserInput_Continuous> self(this);
  // Ordinary press listeners hear each tap, even one that is ignored below.
  UserInput::Press(pointer);
  if (!self || !_clickable) return;
  // A press before the first frame sets the timers up itself.
  SetUpTimers();
  if (_actionTimer->Progress() == 0) {
    Success();
    if (self) PlayAction();
  } else {
    // A flag and not a count: three late taps still queue one action.
    _existNextAction = true;
  }
}

void UserInput_Continuous::Success() {
  const plat::Ref<UserInput_Continuous> self(this);
  onSuccess.raise(UserInputEventData{this, nullptr});
  if (self) authorSuccess.invoke();
}

void UserInput_Continuous::PlayAction() {
  SetUpTimers();
  _actionTimer->StartTimer();
  _clickable = false;
  // Uses up the queued tap, so an action that ends with no new tap is the last.
  _existNextAction = false;
  _clickDisableTimer->StartTimer();
}

void UserInput_Continuous::OnActionTimerEnd() {
  const plat::Ref<UserInput_Continuous> self(this);
  onActionEnd.raise(UserInputEventData{this, nullptr});
  if (!self) return;
  authorActionEnd.invoke();
  if (!self) return;
  // Back to idle before the queue is looked at, so with nothing queued the next tap starts at
  // once.
  if (Timer* t = _actionTimer.get()) t->CurTime = actionTime;
  if (_existNextAction) {
    Success();
    if (self) PlayAction();
  }
}

}  // namespace Nuvra::Module::Core
