/*
 * Pauses the game on a click and hands the way out to a popup. onStart ties OnClick to the button
 * on the same object, and OnClick installs the callbacks that later resume the game.
 */
#include "app/effects/ExitGameButton.h"

#include "app/core/GameManager.h"
#include "app/flow/GameSceneController.h"
#include "app/input/CustomUIButton.h"
#include "modules/popup/keyed/Popup.h"
#include "modules/popup/keyed/PopupController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Saporina {

using Nuvra::Module::Core::GameManager;
using Nuvra::Module::Core::GameSceneController;
using Nuvra::Module::Popup::PopupController;

void ExitGameButton::onStart() {
  if (auto* button = get<Nuvra::Module::Core::CustomUIButton>()) button->onComplete.add([this] { OnClick(); });
  else plat::Log::error("ExitGameButton on \"" + object().name() + "\" has no button");
}

void ExitGameButton::OnClick() {
  GameManager::Instance()->Pause();
  Nuvra::Module::Popup::Popup* popup = nullptr;
  try {
    popup = PopupController::Instance()->GetPopupByKey(POPUP_KEY);
  } catch (const std::exception& e) {
    // Without the popup nothing could ever resume the game.
    plat::Log::error(std::string("ExitGameButton: ") + e.what());
    // Undoes the Pause made above, before the popup was asked for.
    GameManager::Instance()->Resume();
    return;
  }
  // The choice comes later, when this object may be gone, so the callback holds a reference it can
  // test.
  plat::ObjectRef self(&object());
  popup->SetButtonAction(0, [self] {
    GameManager::Instance()->Resume();
    GameSceneController::GotoLobby();
    if (plat::SceneObject* o = self.get()) o->world().destroy(o);
  });
  popup->onPopupDestroyed.add([] {
    // The popup can go after the game manager during shutdown, hence the check before Instance().
    if (GameManager::IsExist()) GameManager::Instance()->Resume();
  });
}

}  // namespace Saporina
