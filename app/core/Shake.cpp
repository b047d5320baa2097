/*
 * Jitters an object around a stored rest position while shakeDuration lasts, then writes that
 * position back on every running frame.
 */
#include "app/core/Shake.h"

#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

void Shake::onCreate() { originPos = object().position(); }

void Shake::ShakeObjAtCurrentPosition(float time) {
  shakeDuration = time;
  originPos = object().position();
}

void Shake::onFrame() {
  const float dt = world().time.deltaTime;
  // While time stands still the object keeps its place instead of jittering on.
  if (dt == 0) return;
  if (shakeDuration > 0) {
    plat::Vec2 j = plat::Random::insideUnitCircle() * shakeAmount;
    // Offsets start from the rest position, not the last one, so jitter cannot add up to drift.
    object().setPosition({originPos.x + j.x, originPos.y + j.y, originPos.z});
    // A 0.1 s shake at 0.04 s per frame jitters three frames; the fourth restores the position.
    shakeDuration -= dt;
  } else {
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

// Restarts the time, keeping the amount and the rest position already held.
void ShakeExtension::Shake(plat::SceneObject& transform, float time) { shakeOf(transform).shakeDuration = time; }

void ShakeExtension::Shake(plat::SceneObject& transform, float time, float amount) {
  auto& s = shakeOf(transform);
  s.shakeAmount = amount;
  s.shakeDuration = time;
}

}  // namespace Nuvra::Module::Core
