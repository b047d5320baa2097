/*
 * Gives the scene files' field registry the names of the popup, parent gate, switch, settings and
 * parents' corner components. Each registration pairs a string with a member pointer, so the
 * strings must stay as the scene files have them even when a member is renamed. Fields hold
 * references and settings, and methods are the actions that can be called by name.
 */
#include "modules/popup/KeyedPopupTypes.h"

#include "app/input/CustomUIButton.h"
#include "modules/popup/corner/OnOffSwitch.h"
#include "modules/popup/gate/ParentGate.h"
#include "modules/popup/keyed/Popup.h"
#include "modules/popup/corner/ParentsCorner.h"
#include "modules/popup/corner/SettingPanel.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Nuvra::Module::Popup {

void RegisterKeyedPopupTypes(plat::TypeRegistry& r) {
  r.component<Popup>("Popup")
      .field("mainText", &Popup::mainText)
      .field("buttons", &Popup::buttons)
      .method("ClosePopup", &Popup::ClosePopup)
      .method("ClickButton", &Popup::ClickButton);

  // The order of btns matters: the position is the index that OnButtonPressed and OnButtonReleased
  // take, and it is compared with the gate's random target.
  r.component<ParentGate>("ParentGate")
      .field("text", &ParentGate::text)
      .field("slider", &ParentGate::slider)
      .field("btns", &ParentGate::btns)
      .method("OnButtonPressed", &ParentGate::OnButtonPressed)
      .method("OnButtonReleased", &ParentGate::OnButtonReleased)
      .method("Close", &ParentGate::Close);

  // Setting the IsOn field changes the flag alone; the two pictures follow only when SetEnabled or
  // Toggle runs.
  r.component<Saporina::OnOffSwitch>("OnOffSwitch")
      .field("onObj", &Saporina::OnOffSwitch::onObj)
      .field("offObj", &Saporina::OnOffSwitch::offObj)
      .field("IsOn", &Saporina::OnOffSwitch::IsOn)
      .method("Toggle", &Saporina::OnOffSwitch::Toggle)
      .method("SetEnabled", &Saporina::OnOffSwitch::SetEnabled);

  using Saporina::SettingPanel;
  // The click handlers are absent because SettingPanel::onStart attaches them to these buttons in
  // code; only closing and the back key are reachable by name.
  r.component<SettingPanel>("SettingPanel")
      .field("soundBtn", &SettingPanel::soundBtn)
      .field("bgmBtn", &SettingPanel::bgmBtn)
      .field("soundSwitch", &SettingPanel::soundSwitch)
      .field("bgmSwitch", &SettingPanel::bgmSwitch)
      .field("languageBtn", &SettingPanel::languageBtn)
      .field("languageObj", &SettingPanel::languageObj)
      .field("languageText", &SettingPanel::languageText)
      .field("darkBtn", &SettingPanel::darkBtn)
      .field("privacyBtn", &SettingPanel::privacyBtn)
      .field("parentsBtn", &SettingPanel::parentsBtn)
      .method("Close", &SettingPanel::Close)
      .method("OnBackKey", &SettingPanel::OnBackKey);

  using Saporina::ParentsCorner;
  // In the three button lists the position is the choice: onStart passes it to the matching Choose
  // method. The first button of voiceBtns, for instance, clears the voice choice. A reordered list
  // in a scene would therefore store different settings.
  r.component<ParentsCorner>("ParentsCorner")
      .field("playTimeBtns", &ParentsCorner::playTimeBtns)
      .field("assistBtns", &ParentsCorner::assistBtns)
      .field("voiceBtns", &ParentsCorner::voiceBtns)
      .field("calmBtn", &ParentsCorner::calmBtn)
      .field("calmSwitch", &ParentsCorner::calmSwitch)
      .field("networkBtn", &ParentsCorner::networkBtn)
      .field("networkSwitch", &ParentsCorner::networkSwitch)
      .field("ledgerBtn", &ParentsCorner::ledgerBtn)
      .field("ledgerPage", &ParentsCorner::ledgerPage)
      .field("ledgerText", &ParentsCorner::ledgerText)
      .field("ledgerBackBtn", &ParentsCorner::ledgerBackBtn)
      .field("chosenSprite", &ParentsCorner::chosenSprite)
      .field("otherSprite", &ParentsCorner::otherSprite)
      .method("Close", &ParentsCorner::Close)
      .method("OnBackKey", &ParentsCorner::OnBackKey);
}

}  // namespace Nuvra::Module::Popup
