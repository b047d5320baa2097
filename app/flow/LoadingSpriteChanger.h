#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace plat {
class Image;
}

namespace Nuvra::Module::Core {

// The loading indicator's character animation: cycles its frames on scaled
// time, from the first frame each time it is enabled.
class LoadingSpriteChanger : public plat::Component {
 public:
  plat::ObjectRef loadingPanel;
  std::vector<plat::Asset<plat::Picture>> sprites;
  plat::Ref<plat::Image> tovik;
  plat::Ref<plat::Image> bg;
  float spriteChangeTime = 0.15f;
  float bgAlpha = 0.6f;

  plat::Task CChangeSprite();

 protected:
  void onCreate() override;
  void onEnable() override;
};

}  // namespace Nuvra::Module::Core
