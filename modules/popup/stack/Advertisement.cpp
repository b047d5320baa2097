/*
 * Passes picture, title, caption and callbacks on to the parts of the template, skipping parts
 * that are not set. Fitting, placing and button hookup are done by PopupBase helpers, which accept
 * null parts.
 */
#include "modules/popup/stack/Advertisement.h"

#include "app/input/CustomUIButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Nuvra::Module::Popup {

void Advertisement::SetPopUpTitle(const std::string& contents) {
  if (titleText) titleText->setText(contents);
}

void Advertisement::ResetPadding() {
  // Safe to repeat: sizes and positions are worked out afresh from the current caption and
  // picture.
  PlaceConfirmButton(confirmButton.get(), confirmText.get(), advertisementImage.get());
}

void Advertisement::SetSprite(const Sprite& sprite) { ShowSprite(advertisementImage.get(), sprite); }

void Advertisement::SetButton1Text(const std::string& contents) {
  if (confirmText) confirmText->setText(contents);
}

void Advertisement::AddListenerButton1(PopupCallback endCallback) {
  OnCompleteOf(confirmButton.get(), std::move(endCallback));
}

void Advertisement::SetExitButton(PopupCallback endCallback) { OnCompleteOf(exitButton.get(), std::move(endCallback)); }

}  // namespace Nuvra::Module::Popup
