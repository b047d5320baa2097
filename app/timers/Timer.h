#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/scene/TypeRegistry.h"

namespace Nuvra::Module::Core {

// Countdown on scaled frame time; stands still while the game is paused.
class Timer : public plat::Component {
 public:
  float maxTime = 0;
  plat::Event<> timeEndCallback;
  // Listeners wired by the scene's author; called after the code listeners.
  plat::Callbacks authorTimeEnd;
  bool IsRunning = false;
  float CurTime = 0;

  float Progress() const;

  virtual void StartTimer();
  void StopTimer();
  void PauseTimer() { IsRunning = false; }
  void ResumeTimer() { IsRunning = true; }
  void ResetTimer() { CurTime = maxTime; }
  // A manual step; it ignores IsRunning.
  void Tick(float deltaTime);
  virtual void Complete();

 protected:
  void onFrame() override;
};

}  // namespace Nuvra::Module::Core
