#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Physics.h"

namespace Nuvra::Module::Core {

// The input source's live pointer record: kind (touch id, mouse button id or
// the bare cursor) and present screen position.
using PointerAction = plat::PointerAction;
// A shared handle to a live record; null stands for "no pointer".
using PointerActionPtr = plat::PointerPtr;

struct Ray3 {
  plat::Vec3 origin{};
  plat::Vec3 direction{0, 0, 1};
};

// A pointer mapped into the scene through the main camera of the moment it
// was wrapped.
class UIPointer {
 public:
  PointerActionPtr pointer;
  Ray3 ray;
  plat::Vec2 worldPosition{};
  // False when the scene had no main camera: then nothing lies under it.
  bool hasCamera = false;

  // Every collider under the pointer: a cast from the ray's origin along its
  // direction projected on the x-y plane. Computed on first use.
  const std::vector<plat::RayHit>& RaycastHits() const;

 private:
  mutable bool hitsDone_ = false;
  mutable std::vector<plat::RayHit> hits_;
};

}  // namespace Nuvra::Module::Core
