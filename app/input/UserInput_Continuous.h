#pragma once
#include "app/input/UserInput.h"

namespace Nuvra::Module::Core {

class Timer;

// A tap input that turns a stream of taps into evenly paced actions: a tap
// starts an action at once, taps in the first disableTime are ignored, and
// any later tap within the action queues exactly one more action.
class UserInput_Continuous : public UserInput {
 public:
  plat::Event<const UserInputEventData&> onSuccess;
  plat::Event<const UserInputEventData&> onActionEnd;
  plat::Callbacks authorSuccess;
  plat::Callbacks authorActionEnd;

  float actionTime = 0.667f;
  float _enableTime = 0.5f;
  float disableTime() const;

  void Press(const PointerActionPtr& pointer) override;
  void Success();
  void PlayAction();

  bool Clickable() const { return _clickable; }
  bool ExistNextAction() const { return _existNextAction; }
  Timer* ActionTimer() const;
  Timer* ClickDisableTimer() const;

 protected:
  void onStart() override;

 private:
  void SetUpTimers();
  void OnActionTimerEnd();
  plat::Ref<Timer> _actionTimer;
  plat::Ref<Timer> _clickDisableTimer;
  bool _clickable = true;
  bool _existNextAction = false;
};

}  // namespace Nuvra::Module::Core
