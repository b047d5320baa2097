#pragma once
#include <stdexcept>
#include <string>

#include "app/core/Singleton.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneFile.h"

namespace Nuvra::Module::Popup {

class Popup;

// A popup row that cannot be made: an unknown key, an unknown model or a
// template that did not load.
class PopupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Makes keyed popups from the popup table: picks the template by the row's
// model, sizes it and fills its texts in the current language.
class PopupController : public Core::PersistentSingleton<PopupController> {
 public:
  static constexpr const char* ONE_BUTTON_TEMPLATE = "OneButtonPopup";
  static constexpr const char* TWO_BUTTON_TEMPLATE = "TwoButtonPopup";
  static constexpr const char* INTERNET_TEMPLATE = "InternetPopup";

  plat::Asset<plat::Template> oneButtonPopup;
  plat::Asset<plat::Template> twoButtonPopup;
  plat::Asset<plat::Template> internetPopup;

  // A new popup, a top-level object of the current scene. Throws PopupError
  // (and makes nothing) for a key without a row or a row of an unknown model.
  Popup* GetPopupByKey(const std::string& key);

 protected:
  void onCreate() override;
};

}  // namespace Nuvra::Module::Popup
