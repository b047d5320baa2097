/*
 * Dividing direction by its length keeps its magnitude out of the speed; a length near zero leaves
 * the object in place.
 */
#include "app/kits/spawner/MovePosition.h"

#include "platform/core/World.h"

namespace Nuvra::Module::Core {

void MovePosition::onFrame() {
  const float l = direction.length();
  if (l <= 1e-6f) return;
  object().setPosition(object().position() + direction / l * (speed * world().time.deltaTime));
}

}  // namespace Nuvra::Module::Core
