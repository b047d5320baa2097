#pragma once
#include <vector>

#include "app/kits/drag/DragGame.h"
#include "platform/physics/Collider.h"

namespace Nuvra::Module::Core {

// Every item has its own target area: entry i of successRanges belongs to item index i.
class DragGame_OneToOne : public DragGame {
 public:
  std::vector<plat::Ref<plat::Collider>> successRanges;

  // Success inside the box of the item's own target, else Fail (never Wrong).
  // An item without a target entry (or one that is gone) always fails.
  ESuccessType CheckIsSuccess(const DragEventData& data) override;
};

}  // namespace Nuvra::Module::Core
