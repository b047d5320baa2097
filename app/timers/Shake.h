#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {
class SceneObject;
}

namespace Nuvra::Module::Core {

// Jitters its object around originPos while shakeDuration lasts and holds it
// at originPos otherwise (not while paused). Under calm motion it never jitters.
class Shake : public plat::Component {
 public:
  static constexpr float DEFAULT_SHAKE_AMOUNT = 0.1f;
  float shakeAmount = DEFAULT_SHAKE_AMOUNT;
  plat::Vec3 originPos{};
  float shakeDuration = 0;

  void ShakeObj(float time) { shakeDuration = time; }
  void ShakeObjAtCurrentPosition(float time);

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  bool jittering_ = false;  // one shake counted once, however many frames it jitters
};

struct ShakeExtension {
  // Adds a Shake when missing (capturing the rest position at that moment).
  static void Shake(plat::SceneObject& transform, float time);
  static void Shake(plat::SceneObject& transform, float time, float amount);
};

}  // namespace Nuvra::Module::Core
