#pragma once
#include "app/effects/SwfSimpleAnimator.h"
#include "platform/core/Math.h"

namespace Bramblecove {

// One hiding place of the hide-and-seek stage. The author fills in the
// places and orders; panda is assigned when the stage is created.
struct HideData {
  plat::Vec3 hidePosition{};
  plat::Vec3 hintPosition{};
  plat::Vec3 appearPosition{};
  plat::Vec3 movePosition{};
  int hideOrder = 0;
  int appearOrder = 0;
  plat::Ref<Nuvra::Module::Core::SwfSimpleAnimator> panda;
};

}  // namespace Bramblecove
