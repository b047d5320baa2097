/*
 * Casts at most once per wrapped pointer and keeps the hits; with no camera or world the kept list
 * stays empty.
 */
#include "app/input/UIPointer.h"

#include "platform/core/World.h"

namespace Nuvra::Module::Core {

const std::vector<plat::RayHit>& UIPointer::RaycastHits() const {
  if (!hitsDone_) {
    hitsDone_ = true;
    if (hasCamera && plat::World::hasCurrent())
      plat::Physics::of(plat::World::current())
          .raycastAll(ray.origin.xy(), ray.direction.xy(), plat::Physics::kDefaultRayLength, hits_);
  }
  return hits_;
}

}  // namespace Nuvra::Module::Core
