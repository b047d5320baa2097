/*
 * Runs the settings panel: the sound and music switches, the language list, and two ways out that
 * pass the parent gate first. A click changes SoundManager or GameManager, and the panel then
 * shows what the manager holds instead of keeping a copy of its own. The switches are redrawn by
 * UpdateUI after each click, and the language name through a subscription that lasts while the
 * panel is enabled.
 */
#include "modules/popup/corner/SettingPanel.h"

#include <vector>

#include "app/audio/SoundManager.h"
#include "app/tables/DataManager.h"
#include "app/core/GameManager.h"
#include "app/input/CustomUIButton.h"
#include "modules/popup/lobby/Lobby.h"
#include "modules/popup/corner/OnOffSwitch.h"
#include "modules/popup/corner/ParentsCorner.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace Saporina {

using Nuvra::Module::Core::CustomUIButton;
using Nuvra::Module::Core::DataManager;
using Nuvra::Module::Core::ELanguage;
using Nuvra::Module::Core::GameManager;
using Nuvra::Module::Core::SoundManager;

void SettingPanel::onEnable() {
  language_ = GameManager::onLanguageChanged.connect([this](ELanguage lang) { ShowLanguageName(lang); });
}

void SettingPanel::onDisable() { language_.reset(); }

void SettingPanel::onStart() {
  UpdateUI();
  auto connect = [this](const plat::Ref<CustomUIButton>& b, void (SettingPanel::*fn)()) {
    if (b) b->onComplete.add([this, fn] { (this->*fn)(); });
  };
  connect(soundBtn, &SettingPanel::OnClickSound);
  connect(bgmBtn, &SettingPanel::OnClickBgm);
  connect(languageBtn, &SettingPanel::OnClickLanguage);
  connect(darkBtn, &SettingPanel::OnClickDark);
  connect(privacyBtn, &SettingPanel::OnClickPrivacy);
  connect(parentsBtn, &SettingPanel::OnClickParents);
  if (languageObj) {
    std::vector<CustomUIButton*> list;
    // The order of the buttons found here decides their meaning: entry i is taken as the ELanguage
    // with value i, so the list in the template must follow the enum.
    languageObj->getAllInChildren<CustomUIButton>(list, true);
    for (std::size_t i = 0; i < list.size(); ++i)
      list[i]->onComplete.add([this, i] { ChooseLanguage(static_cast<int>(i)); });
  }
  // The subscription reports later changes only, so the first name is set here.
  ShowLanguageName(GameManager::Language());
}

void SettingPanel::ShowLanguageName(ELanguage language) {
  if (languageText) languageText->setText(DataManager::GetWord(LANGUAGE_WORD, language));
}

void SettingPanel::UpdateUI() {
  SoundManager* sm = SoundManager::Instance();
  // The switches show on for audible, the opposite of the manager's mute flags.
  if (soundSwitch) soundSwitch->SetEnabled(!sm->IsMuteSound());
  if (bgmSwitch) bgmSwitch->SetEnabled(!sm->IsMuteBgm());
}

void SettingPanel::OnClickSound() {
  SoundManager* sm = SoundManager::Instance();
  if (sm->IsMuteSound()) sm->UnMuteSound();
  else sm->MuteSound();
  UpdateUI();
}

void SettingPanel::OnClickBgm() {
  SoundManager* sm = SoundManager::Instance();
  if (sm->IsMuteBgm()) sm->UnMuteBGM();
  else sm->MuteBGM();
  UpdateUI();
}

// Opens or closes the list, depending on whether it is visible now.
void SettingPanel::OnClickLanguage() {
  if (!languageObj) return;
  languageObj->setActive(!languageObj->activeInHierarchy());
}

void SettingPanel::OnClickDark() {
  if (languageObj) languageObj->setActive(false);
}

void SettingPanel::ChooseLanguage(int index) {
  // Hides the list even when the entry is refused below.
  if (languageObj) languageObj->setActive(false);
  // Checked before the cast, because a surplus button in the list would give a number that is not
  // a language.
  if (index != static_cast<int>(ELanguage::Korean) && index != static_cast<int>(ELanguage::English)) {
    plat::Log::error("SettingPanel: no language for list entry " + std::to_string(index));
    return;
  }
  // The label is not set here; onLanguageChanged brings the new name to ShowLanguageName.
  GameManager::Instance()->SetLanguage(static_cast<ELanguage>(index));
}

// The privacy page leaves the app, so an adult passes the gate first.
void SettingPanel::OnClickPrivacy() {
  // The page opens from the callback for a passed gate; closing the gate without passing does
  // nothing here.
  Nuvra::Module::Popup::Lobby::CreateParentGate([] { Nuvra::Module::Popup::Lobby::OpenPrivacy(); }, nullptr);
}

void SettingPanel::OnClickParents() { ParentsCorner::OpenBehindGate(); }

void SettingPanel::Close() { world().destroy(&object()); }

void SettingPanel::OnBackKey() {
  // With the language list open, the first back key closes the list and a second one closes the
  // panel.
  if (languageObj && languageObj->activeInHierarchy()) {
    languageObj->setActive(false);
    return;
  }
  Close();
}

}  // namespace Saporina
