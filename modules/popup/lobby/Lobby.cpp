/*
 * Opens panels, popups, store pages and web pages for the lobby through static calls. Templates
 * are loaded on first use and kept, and the quit handler is static too, so all callers share them
 * until ResetForTests. Actions behind the gate are lambdas handed to CreateParentGate, which run
 * later from the gate's own events; they therefore carry copies or look the singletons up again.
 */
#include "modules/popup/lobby/Lobby.h"

#include <SDL.h>

#include "app/core/BuildSettings.h"
#include "app/core/GameManager.h"
#include "modules/native/NativeManager.h"
#include "modules/native/SystemBrowser.h"
#include "modules/popup/gate/ParentGate.h"
#include "modules/popup/keyed/Popup.h"
#include "modules/popup/keyed/PopupController.h"
#include "modules/server/ServerManager.h"
#include "modules/server/ServerManagerV2.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"

namespace Nuvra::Module::Popup {

using Server::ServerManagerV2;

plat::Asset<plat::Template> Lobby::settingUITemplate;
plat::Asset<plat::Template> Lobby::parentGateTemplate;
std::string Lobby::OtherStorePrefix = "https://apps.nuvra.example/app/id";

namespace {

// A function-local static is built on first use, so a handler can be set even while other static
// objects are still being initialized.
std::function<void()>& quitHandler() {
  static std::function<void()> q;
  return q;
}

// Turns a PopupError into a log line and null, so callers test a pointer; other exceptions still
// pass through.
Popup* keyedPopup(const char* key) {
  try {
    return PopupController::Instance()->GetPopupByKey(key);
  } catch (const PopupError& e) {
    plat::Log::error(std::string("Lobby: ") + e.what());
    return nullptr;
  }
}

void ignoreLog(std::shared_ptr<Server::LogResponse>) {}

}  // namespace

void Lobby::SetQuitHandler(std::function<void()> quit) { quitHandler() = std::move(quit); }

void Lobby::QuitApp() {
  // A handler replaces the SDL event altogether. Without one, SDL_QUIT is only queued, and the app
  // ends when its event loop reads it.
  if (quitHandler()) {
    quitHandler()();
    return;
  }
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

void Lobby::OpenSettingUI() {
  // An asset that is still empty after loading opens nothing now and is tried again on the next
  // call.
  if (!settingUITemplate) settingUITemplate = plat::Resources::load<plat::Template>(SETTINGS_TEMPLATE);
  if (settingUITemplate) plat::instantiate(*settingUITemplate);
}

void Lobby::OpenExitAppPopup() {
  // The pause is undone on one of two paths: at once when no popup could be made, otherwise when
  // onPopupDestroyed fires, whichever way the popup was closed.
  Core::GameManager::Instance()->Pause();
  Popup* popup = keyedPopup(QUIT_POPUP_KEY);
  if (!popup) {
    // Without its popup the game would stay paused for good.
    Core::GameManager::Instance()->Resume();
    return;
  }
  popup->SetButtonAction(0, [] { QuitApp(); });
  popup->onPopupDestroyed.add([] {
    // The popup may be destroyed after the manager has gone, so its existence is tested first.
    if (Core::GameManager::IsExist()) Core::GameManager::Instance()->Resume();
  });
}

void Lobby::OpenForceUpdatePopup() {
  Popup* popup = keyedPopup(FORCE_UPDATE_POPUP_KEY);
  // Set before the null test, so the flag is raised even when the popup could not be made.
  Core::GameManager::ApplicationQuit = true;
  if (!popup) return;
  // The store page is a link out of the app: an adult opens it through the
  // gate; the app quits either way, as an out-of-date app must.
  popup->SetButtonAction(0, [] {
    ParentGate* gate = CreateParentGate(
        [] {
          // Android builds the page address from the package name; every other OS value gets the
          // prefix with the numeric id joined on, so an id of 123 ends the address in "id123".
          if (ServerManagerV2::OS() == "android")
            Native::SystemBrowser::Open(Core::BuildSettings::Get().StorePageUrl(ServerManagerV2::PackageName()));
          else
            Native::SystemBrowser::Open(OtherStorePrefix + Native::NativeManager::APPLE_ID());
        },
        [] { QuitApp(); });
    // With a null gate neither callback will run, so the quit has to be made here.
    if (!gate) QuitApp();
  });
}

void Lobby::GotoMoreAppV2() {
  if (!ServerManagerV2::IsExist()) return;
  const auto& r = ServerManagerV2::Instance()->initResponse;
  if (!r || !r->more_info || r->more_info->package.empty()) return;
  // Copied by value, because the gate may pass after the client or its answer is gone.
  const std::string package = r->more_info->package;
  CreateParentGate(
      [package] {
        Native::NativeManager::NativeBridge()->MoreApp(package);
        // Only the click log needs the client; the other app's page is opened without it too.
        if (ServerManagerV2::IsExist()) ServerManagerV2::Instance()->LogClickRequest(1, 0, 0, 0, package, ignoreLog);
      },
      nullptr);
}

void Lobby::GotoYoutube() {
  if (!ServerManagerV2::IsExist() || !ServerManagerV2::Instance()->initResponse) return;
  CreateParentGate(
      [] {
        // The link is read after the gate has passed, so the client and its answer are checked
        // again here. The click is logged before the link is examined, and so counts even when
        // there is none to open.
        if (!ServerManagerV2::IsExist()) return;
        ServerManagerV2* s = ServerManagerV2::Instance();
        s->LogClickRequest(1, 0, 0, 0, "youtube", ignoreLog);
        if (!s->initResponse || !s->initResponse->youtube_info) return;
        const std::string& link = s->initResponse->youtube_info->link;
        // The address comes from outside: only web addresses are opened.
        if (!Native::SystemBrowser::IsWebAddress(link)) {
          plat::Log::error("Lobby: the video channel's link is not a web address: " + link);
          return;
        }
        Native::NativeManager::NativeBridge()->ShowYoutube(link);
      },
      nullptr);
}

// Its callers (the settings panel) put it behind the parent gate.
void Lobby::OpenPrivacy() {
  Native::NativeManager::NativeBridge()->OpenWebView(
      Core::BuildSettings::Get().PrivacyUrl(Core::GameManager::Language()));
}

ParentGate* Lobby::CreateParentGate(std::function<void()> success, std::function<void()> onClosed) {
  // One gate at a time: a second tap (or a second caller) while one is open
  // does nothing, so no hidden gate is left to act later.
  if (ParentGate::Current()) return nullptr;
  if (!parentGateTemplate) parentGateTemplate = plat::Resources::load<plat::Template>(PARENT_GATE_TEMPLATE);
  if (!parentGateTemplate) return nullptr;
  plat::SceneObject* obj = plat::instantiate(*parentGateTemplate);
  ParentGate* gate = obj ? obj->getInChildren<ParentGate>(true) : nullptr;
  if (!gate) {
    plat::Log::error("Lobby: the parent gate template carries no ParentGate");
    // An object without a ParentGate would have nothing to report success or closing, so it is
    // removed again instead of staying in the scene.
    if (obj) plat::World::current().destroy(obj);
    return nullptr;
  }
  // Empty functions are allowed, and several callers pass nullptr for onClosed; calling an empty
  // std::function would throw.
  gate->onSuccess.add([success = std::move(success)] {
    if (success) success();
  });
  gate->onClosed.add([onClosed = std::move(onClosed)] {
    if (onClosed) onClosed();
  });
  return gate;
}

void Lobby::GotoMoreApp() {
  // Needs both the finished load and a live client, since packageName is read from the instance at
  // once.
  if (!Server::ServerManager::isLoaded || !Server::ServerManager::IsExist()) return;
  const std::string package = Server::ServerManager::Instance()->packageName;
  CreateParentGate([package] { Native::NativeManager::NativeBridge()->MoreApp(package); }, nullptr);
}

void Lobby::PlayGame(const std::function<void()>& success) {
  if (success) success();
}

void Lobby::ResetForTests() {
  ParentGate::ResetForTests();
  settingUITemplate.reset();
  parentGateTemplate.reset();
  quitHandler() = nullptr;
  OtherStorePrefix = "https://apps.nuvra.example/app/id";
}

}  // namespace Nuvra::Module::Popup
