#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Nuvra::Module::Core {

// Moves its object steadily: speed world units a second along direction.
class MovePosition : public plat::Component {
 public:
  float speed = 1;
  plat::Vec3 direction{1, 0, 0};

 protected:
  void onFrame() override;
};

}  // namespace Nuvra::Module::Core
