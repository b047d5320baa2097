#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace plat {
class Button;
class Toggle;
}  // namespace plat

namespace Nuvra::Module::Popup {

// The consent screen: two toggles (terms of service, privacy policy), a
// "read" button for each page, and a confirm button that works once both
// toggles are on. The consent is stored for good, then the lobby loads.
class PopupPolicy : public plat::Component {
 public:
  plat::Ref<plat::Toggle> service, policy;
  plat::Ref<plat::Button> serviceRead, policyRead;
  plat::Ref<plat::Button> btnOk;

  void OpenURL(const std::string& url);
  void OnValueChangeToggle(bool isOn);
  void OnButtonOk();

  static std::string ServiceUrl();
  static std::string PrivacyUrl();
  int ToggleOnCount() const { return _toggleOnCount; }

 protected:
  void onStart() override;

 private:
  void SetOkInteractable();
  int _toggleOnCount = 0;
  bool _clicked = false;
  void ShowWhatIsMissing();
};

}  // namespace Nuvra::Module::Popup
