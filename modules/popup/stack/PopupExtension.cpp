/*
 * Makes a popup and fills it in one call. PopupManager::CreatePopup puts the popup on the stack
 * first; then the picture, caption and tap callback go in through PopupBase's virtual setters.
 * When creation fails, null goes straight back and the stack is as it was.
 */
#include "modules/popup/stack/PopupExtension.h"

#include "modules/popup/stack/Advertisement.h"
#include "modules/popup/stack/PopupManager.h"

namespace Nuvra::Module::Popup {

PopupBase* PopupExtension::CreateAdvertisementOrNull(const Sprite& sprite, const std::string& popupTitle,
                                                     const std::string& buttonTextContents,
                                                     const PopupCallback& buttonCallback, int track, bool canRewind) {
  // The end callback stays null because CreatePopup would run it during creation; buttonCallback
  // has to wait for a tap, so it goes in through AddListenerButton1.
  PopupBase* popup = manager_.CreatePopup(EType::Advertisement, nullptr, track, canRewind);
  if (!popup) return nullptr;
  // The title is the kind's own: the base's SetTitleText only warns.
  if (auto* ad = dynamic_cast<Advertisement*>(popup)) ad->SetPopUpTitle(popupTitle);
  popup->SetSprite(sprite);
  popup->SetButton1Text(buttonTextContents);
  popup->AddListenerButton1(buttonCallback);
  return popup;
}

PopupBase* PopupExtension::CreateAffiliateOrNull(const Sprite& sprite, const std::string& buttonTextContents,
                                                 const PopupCallback& buttonCallback, int track, bool canRewind) {
  PopupBase* popup = manager_.CreatePopup(EType::Affiliate, nullptr, track, canRewind);
  if (!popup) return nullptr;
  popup->SetSprite(sprite);
  popup->SetButton1Text(buttonTextContents);
  popup->AddListenerButton1(buttonCallback);
  return popup;
}

}  // namespace Nuvra::Module::Popup
