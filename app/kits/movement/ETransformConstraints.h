#pragma once
#include <cstdint>

namespace Nuvra::Module::Core {

// Axes on which a transform may not move; the rotation members do not
// restrict movement.
enum class ETransformConstraints : std::int32_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePositionZ = 3,
  FreezeRotationX = 4,
  FreezeRotationY = 5,
  FreezeRotationZ = 6,
  FreezePosition = 7,
  FreezeRotation = 8,
  FreezeAll = 9,
};

}  // namespace Nuvra::Module::Core
