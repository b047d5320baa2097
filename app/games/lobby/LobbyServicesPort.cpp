/*
 * Fills a replaceable table of functions for opening settings, external pages and the quit popup,
 * and for ending the app. Both external pages wait behind the parent gate and take their target
 * from the server's init response. The quit popup's button goes back through the table, and the
 * default quit ends in an SDL quit event.
 */
#include "app/games/lobby/LobbyServicesPort.h"

#include <SDL.h>

#include "app/core/GameManager.h"
#include "modules/native/NativeManager.h"
#include "modules/popup/ParentGate.h"
#include "modules/popup/Popup.h"
#include "modules/popup/PopupController.h"
#include "modules/server/ServerManagerV2.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Resources.h"

namespace Bramblecove {

namespace {

using Nuvra::Module::Popup::ParentGate;

plat::SceneObject* makeFromTemplate(const char* name) {
  plat::Asset<plat::Template> t = plat::Resources::load<plat::Template>(name);
  if (!t) return nullptr;  // the load logged why
  return plat::instantiate(*t, {});
}

// External pages open only behind the parent gate.
void behindParentGate(std::function<void()> onPassed) {
  plat::SceneObject* gateObj = makeFromTemplate("ParentGate");
  ParentGate* gate = gateObj ? gateObj->get<ParentGate>() : nullptr;
  if (!gate) {
    plat::Log::error("the parent gate could not be shown; the link stays closed");
    return;
  }
  // The action is handed to the gate and this function returns at once; nothing opens until
  // onSuccess is raised.
  gate->onSuccess.add(std::move(onPassed));
}

std::string youtubeLink() {
  auto* server = Nuvra::Module::Server::ServerManagerV2::Instance();
  // Any step of this chain may be null; an empty string stands for all those cases, and the caller
  // then opens nothing.
  if (!server || !server->initResponse || !server->initResponse->youtube_info) return {};
  return server->initResponse->youtube_info->link;
}

std::string moreAppPackage() {
  auto* server = Nuvra::Module::Server::ServerManagerV2::Instance();
  if (!server || !server->initResponse || !server->initResponse->more_info) return {};
  return server->initResponse->more_info->package;
}

LobbyServicesPort defaults() {
  LobbyServicesPort p;
  p.openSettingUI = [] { makeFromTemplate("Settings"); };
  p.gotoMoreAppV2 = [] {
    behindParentGate([] {
      // Read once the gate is passed, not when the button was pressed, so a server answer that
      // arrives in between still counts.
      std::string package = moreAppPackage();
      if (package.empty()) {
        plat::Log::info("more apps: the server named no app");
        return;
      }
      Nuvra::Module::Native::NativeManager::NativeBridge()->ShowAppPage(package);
    });
  };
  p.gotoYoutube = [] {
    behindParentGate([] {
      std::string link = youtubeLink();
      if (link.empty()) {
        plat::Log::info("video channel: the server named no link");
        return;
      }
      Nuvra::Module::Native::NativeManager::NativeBridge()->ShowYoutube(link);
    });
  };
  p.openExitAppPopup = [] {
    try {
      auto* popup = Nuvra::Module::Popup::PopupController::Instance()->GetPopupByKey("game_quit");
      // Looks the port up when the button is pressed, so a quitApplication replaced after the
      // popup opened is the one that runs.
      popup->SetButtonAction(0, [] { LobbyServicesPort::get().quitApplication(); });
    } catch (const std::exception& e) {
      plat::Log::error(std::string("the quit popup could not be shown: ") + e.what());
    }
  };
  p.quitApplication = [] {
    // Set before the event is pushed, so whatever handles the quit already sees the flag.
    Nuvra::Module::Core::GameManager::ApplicationQuit = true;
    // The frame driver ends on the same quit event as a closed window.
    SDL_Event e{};
    e.type = SDL_QUIT;
    // Without SDL's event subsystem no event is pushed, and only the flag is set.
    if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_PushEvent(&e);
  };
  return p;
}

}  // namespace

LobbyServicesPort& LobbyServicesPort::get() {
  // Built on the first call and shared from then on: assigning a member through the returned
  // reference changes it for every later caller.
  static LobbyServicesPort port = defaults();
  return port;
}

// Assigns over the same object, so references taken earlier from get() stay valid and see the
// defaults again.
void LobbyServicesPort::ResetForTests() { get() = defaults(); }

}  // namespace Bramblecove
