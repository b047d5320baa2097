#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace plat {
class Image;
}

namespace Nuvra::Module::Popup {

// The legacy more-apps icon: a back picture until the legacy client has the
// icon of the app it picked, then the icon in front.
class MoreAppUI : public plat::Component {
 public:
  plat::Ref<plat::Image> frontImage;
  plat::Ref<plat::Image> iconImage;
  plat::Ref<plat::Image> backImage;

  void Fill();

 protected:
  void onStart() override;

 private:
};

}  // namespace Nuvra::Module::Popup
