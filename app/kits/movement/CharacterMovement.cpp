/*
 * Each frame the offset to the destination is worked out afresh, so the destination or the
 * constraint may change at any moment. An offset longer than the threshold means a step and the
 * Move state; anything shorter means Idle.
 */
#include "app/kits/movement/CharacterMovement.h"

#include <cmath>

#include "platform/core/World.h"

namespace Nuvra::Module::Core {

void CharacterMovement::onCreate() { destination = object().position(); }

// A frozen axis counts as already reached, so distance along it neither causes a step nor keeps
// the Move state alive. With both whole-position constraints the offset is zero and the character
// idles.
plat::Vec3 CharacterMovement::ConstrainedOffset() const {
  plat::Vec3 d = destination - object().position();
  switch (constraints) {
    case ETransformConstraints::FreezePositionX: d.x = 0; break;
    case ETransformConstraints::FreezePositionY: d.y = 0; break;
    case ETransformConstraints::FreezePositionZ: d.z = 0; break;
    case ETransformConstraints::FreezePosition:
    case ETransformConstraints::FreezeAll: d = {}; break;
    default: break;
  }
  return d;
}

void CharacterMovement::SetState(ECharacterMovementState s) {
  // Called every frame, so listeners hear only real changes.
  if (curState_ == s) return;
  curState_ = s;
  characterStateChanged.raise(s);
}

void CharacterMovement::onFrame() {
  const plat::Vec3 d = ConstrainedOffset();
  const float len = d.length();
  if (len > MOVEMENT_THRESHOLD) {
    SetState(ECharacterMovementState::Move);
    // Along the character's own axes: its rotation applies, its scale (a
    // flip to face the way it walks) does not.
    const plat::Vec3 step = d / len * (movementSpeed * world().time.deltaTime);
    const float r = object().rotation() * plat::kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    object().setPosition(object().position() + plat::Vec3(step.x * c - step.y * s, step.x * s + step.y * c, step.z));
    moved.raise(d);
  } else {
    SetState(ECharacterMovementState::Idle);
  }
}

}  // namespace Nuvra::Module::Core
