#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace Saporina {

// A two-picture switch: onObj shows while on, offObj while off.
class OnOffSwitch : public plat::Component {
 public:
  plat::ObjectRef onObj;
  plat::ObjectRef offObj;
  bool IsOn = false;

  void SetEnabled(bool enable);
  void Toggle() { SetEnabled(!IsOn); }
};

}  // namespace Saporina
