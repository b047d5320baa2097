#include "app/timers/TimerEventTrigger.h"

#include "platform/core/World.h"

namespace Nuvra::Module::Core {

void TimerEventTrigger::onCreate() { timer = get<Timer>(); }

void TimerEventTrigger::onFrame() {
  Timer* t = timer.get();
  if (!t || !t->IsRunning) return;
  const float cur = t->CurTime;
  for (auto& e : entry)
    if (e.timeLeft < prevTime && e.timeLeft >= cur) {
      e.callback.raise();
      e.authorCallback.invoke();
    }
  // The timer may have been destroyed by a callback.
  if ((t = timer.get())) prevTime = t->CurTime;
}

}  // namespace Nuvra::Module::Core
