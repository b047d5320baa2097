/*
 * Builds popups from table rows: the key finds a row, the row's model picks one of three templates
 * loaded in onCreate, and the new instance gets its size, text and captions in the current
 * language. A key, model or template that cannot be used throws PopupError, so callers get a
 * filled-in popup or an exception, not null.
 */
#include "modules/popup/keyed/PopupController.h"

#include "app/tables/DataManager.h"
#include "app/core/GameManager.h"
#include "modules/popup/keyed/Popup.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"

namespace Nuvra::Module::Popup {

void PopupController::onCreate() {
  PersistentSingleton<PopupController>::onCreate();
  oneButtonPopup = plat::Resources::load<plat::Template>(ONE_BUTTON_TEMPLATE);
  twoButtonPopup = plat::Resources::load<plat::Template>(TWO_BUTTON_TEMPLATE);
  internetPopup = plat::Resources::load<plat::Template>(INTERNET_TEMPLATE);
}

Popup* PopupController::GetPopupByKey(const std::string& key) {
  using Core::DataManager;
  const auto& rows = DataManager::popupConfigs();
  auto it = rows.find(key);
  if (it == rows.end()) throw PopupError("no popup row for key \"" + key + "\"");
  const Core::PopupData& row = it->second;

  const plat::Asset<plat::Template>* chosen = nullptr;
  if (row.popupModel == "OneButton") chosen = &oneButtonPopup;
  else if (row.popupModel == "TwoButton") chosen = &twoButtonPopup;
  else if (row.popupModel == "InternetDisconnect") chosen = &internetPopup;
  else throw PopupError("popup \"" + key + "\": unknown popupModel \"" + row.popupModel + "\"");
  // A failed load shows up here and not in onCreate, so it affects only the popups whose row names
  // that template.
  if (!*chosen) throw PopupError("popup \"" + key + "\": template for " + row.popupModel + " did not load");

  plat::SceneObject* obj = plat::instantiate(**chosen);
  auto* popup = obj ? obj->get<Popup>() : nullptr;
  if (!popup) {
    // Removes the instance before throwing; otherwise it would stay in the scene with no caller
    // holding it.
    if (obj) world().destroyImmediate(obj);
    throw PopupError("popup \"" + key + "\": template has no Popup component");
  }

  const Core::ELanguage lang = Core::GameManager::Language();
  popup->SetSize(row.popupSize);
  popup->SetMainText(DataManager::GetWord(row.mainWordKey, lang));
  popup->SetMainTextFontSize(row.mainFontSize);
  popup->SetButtonText(0, DataManager::GetWord(row.btn1WordKey, lang));
  // One-button popups skip this, since SetButtonText would log an error for index 1.
  if (popup->buttons.size() > 1) popup->SetButtonText(1, DataManager::GetWord(row.btn2WordKey, lang));
  return popup;
}

}  // namespace Nuvra::Module::Popup
