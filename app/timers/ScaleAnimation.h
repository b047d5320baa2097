#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Nuvra::Module::Core {

// An endless scale pulse between the rest scale and rest × targetScale.
class ScaleAnimation : public plat::Component {
 public:
  bool playOnAwake = false;
  float targetScale = 1.2f;
  float animTime = 0.5f;
  plat::Vec3 originScale{1, 1, 1};

  void Play();
  void Pause();
  // From the beginning of the pulse, not from where it paused.
  void Resume();
  void Stop();

 protected:
  void onCreate() override;
};

}  // namespace Nuvra::Module::Core
