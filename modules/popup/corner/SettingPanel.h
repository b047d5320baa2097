#pragma once
#include "app/core/ELanguage.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"

namespace plat {
class Text;
}
namespace Nuvra::Module::Core {
class CustomUIButton;
}

namespace Saporina {

class OnOffSwitch;

// The settings panel: sound and music switches, the language list, the
// privacy page (behind the parent gate, since it leaves the app) and the
// parents' corner (behind the gate too).
class SettingPanel : public plat::Component {
 public:
  plat::Ref<Nuvra::Module::Core::CustomUIButton> soundBtn;
  plat::Ref<Nuvra::Module::Core::CustomUIButton> bgmBtn;
  plat::Ref<OnOffSwitch> soundSwitch;
  plat::Ref<OnOffSwitch> bgmSwitch;
  plat::Ref<Nuvra::Module::Core::CustomUIButton> languageBtn;
  // Every button below it, in hierarchy order, stands for the language of its position.
  plat::ObjectRef languageObj;
  plat::Ref<plat::Text> languageText;
  plat::Ref<Nuvra::Module::Core::CustomUIButton> darkBtn;
  plat::Ref<Nuvra::Module::Core::CustomUIButton> privacyBtn;
  // Opens the parents' corner behind the parent gate.
  plat::Ref<Nuvra::Module::Core::CustomUIButton> parentsBtn;

  static constexpr const char* LANGUAGE_WORD = "cur_language";

  void Close();
  // The back key: closes the language list when it is open, else the panel.
  void OnBackKey();
  void UpdateUI();
  void OnClickSound();
  void OnClickBgm();
  void OnClickLanguage();
  void OnClickDark();
  void OnClickPrivacy();
  void OnClickParents();
  void ChooseLanguage(int index);

 protected:
  void onStart() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void ShowLanguageName(Nuvra::Module::Core::ELanguage language);
  plat::Connection language_;
};

}  // namespace Saporina
