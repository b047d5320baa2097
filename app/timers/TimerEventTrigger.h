#pragma once
#include <vector>

#include "app/timers/Timer.h"
#include "platform/core/Ids.h"

namespace Nuvra::Module::Core {

// Fires events as a Timer on the same object passes chosen remaining times.
class TimerEventTrigger : public plat::Component {
 public:
  enum class ETimerTriggerType : std::int32_t { TimeLeft = 0 };
  struct TimerEntry {
    float timeLeft = 0;
    plat::Event<> callback;
    plat::Callbacks authorCallback;  // wired by the scene's author
  };

  std::vector<TimerEntry> entry;
  plat::Ref<Timer> timer;
  // Starts at 0, so an entry above the first running frame's time never fires.
  float prevTime = 0;

 protected:
  void onCreate() override;
  void onFrame() override;
};

}  // namespace Nuvra::Module::Core
