#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"

namespace Nuvra::Module::Core {
class VisualBounds;
}

namespace Saporina {

class IconSlot;

// A column of slots that collected objects fly into. A slot is taken when a
// move ends, not when it starts.
class SideIconSlots : public plat::Component {
 public:
  int slotCount = 0;
  plat::ObjectRef slotTemplate;
  // The slots below this object when it was created; not refreshed.
  std::vector<plat::Ref<IconSlot>> slots;
  std::string sortingLayerName;
  int sortingOrder = 0;

  void CreateSlots();
  bool TryMoveObjectToEmptySlot(Nuvra::Module::Core::VisualBounds* obj, float moveTime);
  void MoveToSlot(Nuvra::Module::Core::VisualBounds* obj, IconSlot* slot, float moveTime);

 protected:
  void onCreate() override;

 private:
  plat::Task CFillAfter(plat::ObjectRef obj, plat::Ref<IconSlot> slot, float moveTime);
};

}  // namespace Saporina
