#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/Math.h"

namespace plat {
class Collider;
}

namespace Nuvra::Module::Core {

// The wandering of a germ: find a destination inside the boundary, wait,
// move there (slide, jump or spinning slide), then drift a little and start
// over. Runs by itself from the moment play begins until the germ goes.
class Mover_Teeth : public plat::Component {
 public:
  enum class EMoveType : std::int32_t { Move = 0, Jump = 1, RotateMove = 2 };

  // Drift draws inside one frame are bounded by this; when none lands inside
  // the boundary the germ stays where it is for that drift.
  static constexpr int MAX_DRIFT_ATTEMPTS = 32;
  static constexpr float JUMP_HEIGHT = 0.3f;

  plat::Ref<plat::Collider> moveBoundary;
  float moveRadius = 2;
  float minWaitTimeToMove = 0;
  float maxWaitTimeToMove = 2;
  float moveTime = 0.5f;
  float minIdleTime = 1;
  float maxIdleTime = 2.5f;

  // The move type drawn last; for watchers and tests.
  EMoveType LastMoveType() const { return lastMoveType_; }
  // Moves started so far (every drawn move, whatever its type).
  int MoveCount() const { return moveCount_; }
  // Destination draws made so far (one a frame while looking).
  int DestinationDraws() const { return destinationDraws_; }

 protected:
  void onStart() override;
  void onDisable() override;

 private:
  plat::Task CMove();
  bool InsideBoundary(plat::Vec2 p) const;
  plat::Vec2 DrawInDisc(plat::Vec2 center, float radius) const;

  EMoveType lastMoveType_ = EMoveType::Move;
  int moveCount_ = 0;
  int destinationDraws_ = 0;
  bool started_ = false;
};

}  // namespace Nuvra::Module::Core
