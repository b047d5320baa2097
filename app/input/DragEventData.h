#pragma once
#include "app/input/UIPointer.h"
#include "platform/core/Component.h"

namespace plat {
class Collider;
}

namespace Nuvra::Module::Core {

// One drag: the collider of the dragged item and the live record of the
// pointer dragging it (it always tells the finger's present position).
struct DragEventData {
  plat::Ref<plat::Collider> dragObj;
  PointerActionPtr dragPointer;
};

}  // namespace Nuvra::Module::Core
