#pragma once
#include <string>

#include "app/timers/Timer.h"
#include "platform/ui/Text.h"

namespace Nuvra::Module::Core {

// Shows a timer's remaining time as "mm:ss" (seconds truncated).
class TimerUI : public plat::Component {
 public:
  plat::Ref<plat::Text> timerText;
  plat::Ref<Timer> timer;

  void SetTimer(Timer* t) { timer = t; }
  static std::string Format(float seconds);

 protected:
  void onFrame() override;

 private:
  int shown_ = -1;  // whole seconds on screen; the text changes only when they do
};

}  // namespace Nuvra::Module::Core
