#pragma once
#include "modules/popup/stack/PopupBase.h"

namespace Nuvra::Module::Popup {

// A popup with a picture and one captioned button (an affiliate event).
class Affiliate : public PopupBase {
 public:
  plat::Ref<plat::Image> affiliateImage;
  plat::Ref<plat::Text> confirmText;
  plat::Ref<Core::CustomUIButton> confirmButton;

  void ResetPadding() override;
  void SetSprite(const Sprite& sprite) override;
  void SetButton1Text(const std::string& contents) override;
  void AddListenerButton1(PopupCallback endCallback) override;
  void SetExitButton(PopupCallback endCallback) override;
};

}  // namespace Nuvra::Module::Popup
