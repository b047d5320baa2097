#pragma once
#include <string>

#include "modules/popup/stack/PopupBase.h"

namespace Nuvra::Module::Popup {

class PopupManager;

// One-call creation of each popup kind; none when the popup could not be made.
class PopupExtension {
 public:
  explicit PopupExtension(PopupManager& manager) : manager_(manager) {}

  PopupBase* CreateAdvertisementOrNull(const Sprite& sprite, const std::string& popupTitle,
                                       const std::string& buttonTextContents, const PopupCallback& buttonCallback,
                                       int track, bool canRewind);
  PopupBase* CreateAffiliateOrNull(const Sprite& sprite, const std::string& buttonTextContents,
                                   const PopupCallback& buttonCallback, int track, bool canRewind);

 private:
  PopupManager& manager_;
};

}  // namespace Nuvra::Module::Popup
