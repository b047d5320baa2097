/*
 * Runs the life cycle the hand guides share: start, delayed loop, one stored sequence, and its end
 * on destruction.
 */
#include "app/effects/Guide.h"

#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Core {

void SetShown(const plat::ObjectRef& obj, bool shown) {
  if (plat::SceneObject* o = obj.get()) o->setActive(shown);
}

void Guide::KillActionSequence() {
  isActionPlaying = false;
  actionSequence.kill(false);
  actionSequence = {};
}

plat::TweenSequence& Guide::NewSequence() {
  // The old sequence must stop first, or two would move the same objects.
  KillActionSequence();
  actionSequence = plat::sequence();
  actionSequence.tag(static_cast<plat::Component*>(this));
  // Refers to the member itself, so steps the caller appends land in the stored sequence.
  return actionSequence;
}

void Guide::EndOneShot(plat::SceneObject* icon) {
  if (icon) icon->setActive(false);
  isActionPlaying = false;
}

void Guide::onStart() {
  OnBeginPlay();
  if (loopOnAwake) startSequence(CAwake());
}

void Guide::onDestroy() { KillActionSequence(); }

plat::Task Guide::CAwake() {
  co_await plat::seconds(awakeDelay);
  StartLoop();
}

}  // namespace Nuvra::Module::Core
