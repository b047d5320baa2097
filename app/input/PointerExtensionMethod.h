#pragma once
#include "app/input/UIPointer.h"

namespace plat {
class Collider;
}

namespace Nuvra::Module::Core {

// Operations on the input source's pointer records.
struct PointerExtensionMethod {
  // Maps the pointer through the scene's main camera as it is now.
  static UIPointer WrapPointer(const PointerActionPtr& pointer);
  // Asks the world's UI event system whether the pointer is over a UI
  // element. Touches go by their id, mouse buttons by -1 - button, the bare
  // cursor by -1. A null record or one of any other kind throws
  // std::invalid_argument naming the pointer parameter. Without a UI event
  // system nothing is over UI.
  static bool IsOverUI(const PointerActionPtr& pointer);
  // The id the UI event system knows the pointer by (same rule and error).
  static int UIPointerId(const PointerActionPtr& pointer);
  // Top collider among the pointer's hits by the shared top-collider rule;
  // null when nothing is hit.
  static plat::Collider* GetTopColliderOrNull(const UIPointer& pointer);
};

}  // namespace Nuvra::Module::Core
