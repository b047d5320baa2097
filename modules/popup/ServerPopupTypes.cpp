/*
 * Gives the scene files' field registry the names of the server popups and the lobby icons. The
 * strings have to match the scene files, whatever the C++ members are called. What the popups
 * share is listed once, under PopupBase, and the derived popups refer to it.
 */
#include "modules/popup/ServerPopupTypes.h"

#include "app/input/CustomUIButton.h"
#include "modules/popup/stack/Advertisement.h"
#include "modules/popup/stack/Affiliate.h"
#include "modules/popup/lobby/ImageUrlButton.h"
#include "modules/popup/lobby/MoreAppUI.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Nuvra::Module::Popup {

void RegisterServerPopupTypes(plat::TypeRegistry& r) {
  using Server::EImageType;
  // Pairs each name with its enum value, for the imageType field of ImageUrlButton below.
  r.enumeration<EImageType>("EImageType",
                            {{"moreImageType", EImageType::moreImageType}, {"youtubeImageType", EImageType::youtubeImageType}});
  r.component<PopupBase>("PopupBase")
      .field("trackNumber", &PopupBase::trackNumber)
      .field("canRewind", &PopupBase::canRewind)
      .field("inputedText", &PopupBase::inputedText)
      .field("isAutoDestroy", &PopupBase::isAutoDestroy)
      .field("isUpdateRefresh", &PopupBase::isUpdateRefresh)
      .field("exitButton", &PopupBase::exitButton)
      .method("Close", &PopupBase::Close);
  // Lists only what Advertisement adds; the exit button, track number and Close belong to the
  // PopupBase entry named as its base. Affiliate follows the same pattern.
  r.component<Advertisement>("Advertisement")
      .base<PopupBase>()
      .field("advertisementImage", &Advertisement::advertisementImage)
      .field("confirmText", &Advertisement::confirmText)
      .field("titleText", &Advertisement::titleText)
      .field("confirmButton", &Advertisement::confirmButton);
  r.component<Affiliate>("Affiliate")
      .base<PopupBase>()
      .field("affiliateImage", &Affiliate::affiliateImage)
      .field("confirmText", &Affiliate::confirmText)
      .field("confirmButton", &Affiliate::confirmButton);
  r.component<MoreApp::ImageUrlButton>("ImageUrlButton")
      .field("image", &MoreApp::ImageUrlButton::image)
      .field("imageType", &MoreApp::ImageUrlButton::imageType);
  r.component<MoreAppUI>("MoreAppUI")
      .field("frontImage", &MoreAppUI::frontImage)
      .field("iconImage", &MoreAppUI::iconImage)
      .field("backImage", &MoreAppUI::backImage);
}

}  // namespace Nuvra::Module::Popup
