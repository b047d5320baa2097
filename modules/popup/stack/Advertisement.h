#pragma once
#include "modules/popup/stack/PopupBase.h"

namespace Nuvra::Module::Popup {

// A popup with a picture, a title and one captioned button (the notice popup).
class Advertisement : public PopupBase {
 public:
  plat::Ref<plat::Image> advertisementImage;
  plat::Ref<plat::Text> confirmText;
  plat::Ref<plat::Text> titleText;
  plat::Ref<Core::CustomUIButton> confirmButton;

  void SetPopUpTitle(const std::string& contents);

  void ResetPadding() override;
  void SetSprite(const Sprite& sprite) override;
  void SetButton1Text(const std::string& contents) override;
  void AddListenerButton1(PopupCallback endCallback) override;
  void SetExitButton(PopupCallback endCallback) override;
};

}  // namespace Nuvra::Module::Popup
