#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Nuvra::Module::Core {

// The full-screen dark layer of a "Dark Canvas" object: a black colour whose
// alpha is the darkness, on a sorting layer and order above the scene.
class DarkImage : public plat::Component {
 public:
  plat::Color color{0, 0, 0, 0};
  std::string sortingLayer;
  int sortingOrder = 0;
};

}  // namespace Nuvra::Module::Core
