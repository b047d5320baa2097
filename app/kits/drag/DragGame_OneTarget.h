#pragma once
#include <vector>

#include "app/kits/drag/DragGame.h"
#include "platform/physics/Collider.h"

namespace Nuvra::Module::Core {

// One target area; the items whose indexes are listed belong in it.
class DragGame_OneTarget : public DragGame {
 public:
  plat::Ref<plat::Collider> successRange;
  std::vector<int> successItemIndexes;

  // Outside the target's box: Fail. Inside: Success for a listed item, else Wrong.
  ESuccessType CheckIsSuccess(const DragEventData& data) override;
};

}  // namespace Nuvra::Module::Core
