#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Saporina {

// Where a drag item started: world position, local scale and sorting order,
// recorded when it is created.
class DragItemData_Obsolele : public plat::Component {
 public:
  plat::Vec2 originPosition{};
  plat::Vec2 originScale{1, 1};
  int originOrder = 0;

 protected:
  void onCreate() override;
};

}  // namespace Saporina
