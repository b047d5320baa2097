/*
 * Starts the notice sequence, records when the server manager reports its ordered responses done,
 * and gives buttons a way into the lobby services. Beside that, an optional loop closes popups by
 * injected taps. The raw pointer listener links the two: a press made while injecting_ is down
 * sets touched_, and the loop ends at its next check.
 */
#include "app/dev/ServicesDev.h"

#include "app/input/CustomUIButton.h"
#include "modules/popup/lobby/Lobby.h"
#include "modules/popup/stack/PopupManager.h"
#include "modules/popup/lobby/NoticeSequence.h"
#include "modules/server/ServerManagerV2.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UIRect.h"

namespace Nuvra::Module::Popup {

using Server::ServerManagerV2;

namespace {
// A finger id no person's touch uses on the desktop.
constexpr int kScriptFinger = 9;
}  // namespace

void ServicesDev::onEnable() {
  raw_ = plat::PointerInput::instance().raw.connect([this](plat::PointerPhase phase, const plat::PointerPtr&) {
    if (!injecting_ && phase == plat::PointerPhase::Press) touched_ = true;
  });
}

void ServicesDev::onDisable() { raw_.reset(); }

// Closes a popup only if it is still on top after the wait. If B covers A after 2 of 2.5 seconds,
// the check fails and B gets a full wait of its own, closing at about 5 seconds.
plat::Task ServicesDev::CClosePopups() {
  while (!touched_) {
    co_await plat::until([] { return PopupManager::IsExist() && PopupManager::Instance()->Top() != nullptr; });
    const plat::Ref<PopupBase> shown(PopupManager::Instance()->Top());
    co_await plat::realSeconds(popupSeconds);
    if (touched_) break;
    if (!shown || PopupManager::Instance()->Top() != shown.get() || !shown->exitButton) {
      // Waiting a frame keeps the loop from spinning when the same popup stays on top and
      // popupSeconds is 0.
      co_await plat::nextFrame();
      continue;
    }
    plat::Log::info("ServicesDev: nobody touched the screen, closing " + shown->object().name());
    plat::UIRect* rect = shown->exitButton->object().get<plat::UIRect>();
    plat::Vec2 c[4];
    rect->worldCorners(c);
    const plat::Vec3 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0};
    injecting_ = true;
    plat::PointerInput::instance().pressAtWorld(plat::PointerKind::Touch, kScriptFinger, at);
    plat::PointerInput::instance().releaseAtWorld(plat::PointerKind::Touch, kScriptFinger, at);
    injecting_ = false;
    // Gives the tap a frame to take effect before the top popup is asked for again.
    co_await plat::nextFrame();
  }
}

void ServicesDev::onStart() {
  ServerManagerV2* s = ServerManagerV2::Instance();
  // Added before the sequence starts, so a signal raised during the start is not missed.
  s->AllOrderedResponseDone.add(this, [this] {
    plat::Log::info("AllOrderedResponseDone");
    done_ = true;
  });
  Server::NoticeSequence::Start();
  if (selfPlay) startSequence(CClosePopups());
}

// These forwarders exist because the scene registry binds member functions of the component, while
// the Lobby functions are static.
void ServicesDev::OpenSettings() { Lobby::OpenSettingUI(); }
void ServicesDev::OpenExitApp() { Lobby::OpenExitAppPopup(); }
void ServicesDev::OpenForceUpdate() { Lobby::OpenForceUpdatePopup(); }
void ServicesDev::MoreApps() { Lobby::GotoMoreAppV2(); }
void ServicesDev::VideoChannel() { Lobby::GotoYoutube(); }
void ServicesDev::Privacy() { Lobby::OpenPrivacy(); }
void ServicesDev::ParentGateOnly() {
  Lobby::CreateParentGate([] { plat::Log::info("parent gate passed"); }, [] { plat::Log::info("parent gate closed"); });
}
void ServicesDev::LegacyMoreApps() { Lobby::GotoMoreApp(); }

}  // namespace Nuvra::Module::Popup
