/*
 * Starts the notice sequence when the test screen starts, records when all ordered responses are
 * done, and forwards each button action to a Lobby service.
 */
#include "modules/popup/ServicesDev.h"

#include "modules/popup/Lobby.h"
#include "modules/server/NoticeSequence.h"
#include "modules/server/ServerManagerV2.h"
#include "platform/core/Log.h"

namespace Nuvra::Module::Popup {

using Server::ServerManagerV2;

void ServicesDev::onStart() {
  ServerManagerV2* s = ServerManagerV2::Instance();
  const plat::Ref<ServicesDev> self(this);
  // Subscribed before the sequence starts, so a completion raised during Start is not missed. The
  // handler tests self, so it does not touch a destroyed screen.
  token_ = s->AllOrderedResponseDone.add([self] {
    plat::Log::info("AllOrderedResponseDone");
    if (self) self.get()->done_ = true;
  });
  Server::NoticeSequence::Start();
}

void ServicesDev::onDestroy() {
  // Checks IsExist first, so that teardown does not ask for the instance of a manager that is
  // gone.
  if (token_ && ServerManagerV2::IsExist()) ServerManagerV2::Instance()->AllOrderedResponseDone.remove(token_);
  token_ = 0;
}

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
