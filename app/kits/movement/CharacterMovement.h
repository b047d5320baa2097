#pragma once
#include "app/kits/movement/ETransformConstraints.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace Nuvra::Module::Core {

// Walks its object in a straight line towards a destination at a steady
// speed and reports when it starts and stops walking.
class CharacterMovement : public plat::Component {
 public:
  enum class ECharacterMovementState { Idle = 0, Move = 1 };
  static constexpr float MOVEMENT_THRESHOLD = 0.1f;

  float movementSpeed = 5;
  ETransformConstraints constraints = ETransformConstraints::None;
  // Own position when created.
  plat::Vec3 destination{};

  plat::Event<ECharacterMovementState> characterStateChanged;
  // The remaining offset (destination - position, constrained), before the step.
  plat::Event<plat::Vec3> moved;

  ECharacterMovementState curState() const { return curState_; }
  void SetDestination(plat::Vec3 d) { destination = d; }
  // The offset still to walk, with the constraint applied.
  plat::Vec3 ConstrainedOffset() const;

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  void SetState(ECharacterMovementState s);
  ECharacterMovementState curState_ = ECharacterMovementState::Idle;
};

}  // namespace Nuvra::Module::Core
