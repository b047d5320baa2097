#include "app/timers/Shake.h"

#include "app/parents/CalmMotion.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Core {

void Shake::onCreate() { originPos = object().position(); }

void Shake::ShakeObjAtCurrentPosition(float time) {
  shakeDuration = time;
  originPos = object().position();
}

void Shake::onFrame() {
  const float dt = world().time.deltaTime;
  if (dt == 0) return;
  if (shakeDuration > 0 && CalmMotion::On()) {
    // Calm motion: the object stays where it is; ShakeExtension gave a gentle pulse instead.
    shakeDuration = 0;
    object().setPosition(originPos);
    return;
  }
  if (shakeDuration > 0) {
    if (!jittering_) CalmMotion::CountShake();
    jittering_ = true;
    plat::Vec2 j = plat::Random::insideUnitCircle() * shakeAmount;
    object().setPosition({originPos.x + j.x, originPos.y + j.y, originPos.z});
    shakeDuration -= dt;
  } else {
    jittering_ = false;
    shakeDuration = 0;
    object().setPosition(originPos);
  }
}

namespace {
Nuvra::Module::Core::Shake& shakeOf(plat::SceneObject& obj) {
  if (auto* s = obj.get<Nuvra::Module::Core::Shake>()) return *s;
  auto* s = obj.add<Nuvra::Module::Core::Shake>();
  // An inactive object runs no creation step yet; the rest position is now.
  s->originPos = obj.position();
  return *s;
}
}  // namespace

namespace {
// What calm motion shows for a shake: one slow, small swell of the object
// (none for a camera, whose swell would move the whole screen).
void gentlePulse(plat::SceneObject& obj, float time) {
  if (obj.get<plat::Camera>()) return;
  plat::punchScale(&obj, {0.06f, 0.06f, 0}, time > 0.6f ? time : 0.6f, 1, 0).link(&obj);
}
}  // namespace

void ShakeExtension::Shake(plat::SceneObject& transform, float time) {
  if (CalmMotion::On()) return gentlePulse(transform, time);
  shakeOf(transform).shakeDuration = time;
}

void ShakeExtension::Shake(plat::SceneObject& transform, float time, float amount) {
  if (CalmMotion::On()) return gentlePulse(transform, time);
  auto& s = shakeOf(transform);
  s.shakeAmount = amount;
  s.shakeDuration = time;
}

}  // namespace Nuvra::Module::Core
