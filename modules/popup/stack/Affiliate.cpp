/*
 * Fills a popup of one picture and one captioned button through the PopupBase helpers. Setters it
 * does not override, such as those for a title or a second button, fall back to the base and only
 * log a message.
 */
#include "modules/popup/stack/Affiliate.h"

#include "app/input/CustomUIButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Nuvra::Module::Popup {

void Affiliate::ResetPadding() {
  PlaceConfirmButton(confirmButton.get(), confirmText.get(), affiliateImage.get());
}

void Affiliate::SetSprite(const Sprite& sprite) { ShowSprite(affiliateImage.get(), sprite); }

void Affiliate::SetButton1Text(const std::string& contents) {
  if (confirmText) confirmText->setText(contents);
}

void Affiliate::AddListenerButton1(PopupCallback endCallback) {
  OnCompleteOf(confirmButton.get(), std::move(endCallback));
}

void Affiliate::SetExitButton(PopupCallback endCallback) { OnCompleteOf(exitButton.get(), std::move(endCallback)); }

}  // namespace Nuvra::Module::Popup
