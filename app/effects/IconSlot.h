#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace plat {
class Image;
}

namespace Saporina {

// One slot of a SideIconSlots column: locked while empty, shows nonEmptyBG once filled.
class IconSlot : public plat::Component {
 public:
  plat::Ref<plat::Image> bg;
  plat::ObjectRef lockObj;
  plat::ObjectRef slottableObject;
  plat::Asset<plat::Picture> nonEmptyBG;

  bool IsEmpty() const { return !slottableObject; }
  void SetObject(plat::SceneObject* obj);
};

}  // namespace Saporina
