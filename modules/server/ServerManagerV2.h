#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/server/ServerRecords.h"
#include "modules/server/ServerSingleton.h"
#include "modules/server/WebPicture.h"
#include "platform/core/Event.h"
#include "platform/http/HttpClient.h"

namespace Nuvra::Module::Server {

enum class EImageType : std::int32_t { moreImageType = 0, youtubeImageType = 1 };

// The app's client of its maker's server: one start-up request per process
// (sent when the client is created), the show, click and event log requests,
// the two lobby icons the start-up answer names, and picture downloads.
class ServerManagerV2 : public ServerSingleton<ServerManagerV2> {
 public:
  using InitCallback = std::function<void(std::shared_ptr<InitResponse>)>;
  using LogCallback = std::function<void(std::shared_ptr<LogResponse>)>;
  using TextureCallback = std::function<void(Texture)>;
  // The affiliate and notice popup steps, run once a start-up answer is there
  // and asks for no update. They raise AllOrderedResponseDone themselves.
  using NoticeSteps = std::function<plat::Task(ServerManagerV2&)>;

  std::shared_ptr<InitResponse> initResponse;
  plat::Event<> AllOrderedResponseDone;
  bool ShowLog = false;
  std::int32_t VersionCode = 0;
  static constexpr const char* OTHER_V2_URL = "/rpc/mobile/other/main/init/v2/";
  static constexpr const char* AD_SHOW_LOG_V2_URL = "/rpc/mobile/advertise/show/";
  static constexpr const char* AD_CLICK_LOG_V2_URL = "/rpc/mobile/advertise/click/";
  static constexpr const char* AD_EVENT_LOG_V2_URL = "/rpc/mobile/advertise/event/";
  bool isPopupOnece = false;
  std::array<Texture, 2> moreInfoSprite{};
  plat::Event<EImageType> infoSpriteEvent;
  float _initTime = 0;
  // Raised instead of everything else when the start-up answer asks for an
  // update (the lobby opens its force-update popup); AllOrderedResponseDone
  // is then never raised.
  plat::Event<> forceUpdateEvent;
  bool forceUpdateHooked = false;  // the lobby's force-update popup listens

  static std::string PackageName();
  static std::string AppVersion();
  static std::string Language();
  static std::string OS() { return "android"; }
  static std::string SERVER();
  // The server's clock now in milliseconds; 0 without a start-up answer.
  std::int64_t CurrentTimeMS() const;
  // True once the start-up exchange has ended, with an answer or without one.
  bool InitRequestDone() const { return _initDone; }

  void InitRequest(InitCallback callback);
  void LogShowRequest(int home, int list, int banner, int popup, const std::string& popupPackage, LogCallback callback);
  void LogClickRequest(int home, int list, int banner, int popup, const std::string& clickPackage, LogCallback callback);
  void LogEventRequest(const std::string& eventName, const std::string& type, LogCallback callback);
  void DownloadTexture(const std::string& url, TextureCallback downloadResult);
  void DownloadSprite(const std::string& url, TextureCallback downloadResult);
  void init() {}
  // Starts the start-up popup sequence: waits for the start-up exchange,
  // then force update, or the popup steps. Without a start-up answer (failed
  // or unreadable) there is nothing to show and the lobby is released with
  // AllOrderedResponseDone at once. The popups are shown once per process.
  // With a wait limit (seconds > 0) an answer slower than it is not shown on
  // this lobby visit: the lobby is released at the limit and the answer is
  // used at the next visit's InitNotice, which also asks again after a
  // failed exchange. With awaitConnectivity the popups also wait for the
  // visit's connectivity check (VisitOnline or SkipThisVisit), within the
  // same limit: a visit found offline, or not checked in time, shows nothing.
  void InitNotice(float waitLimitSeconds = 0, bool awaitConnectivity = false);
  // The lobby is gone (a game started): a pending wait gives up, so no popup
  // of the server ever opens over a game.
  void LeaveLobby();
  // The lobby found no connectivity: nothing of the server is shown on this visit.
  void SkipThisVisit() {
    _skipVisit = true;
    _visitChecked = true;
  }
  // The lobby's connectivity check of this visit answered connected.
  void VisitOnline() { _visitChecked = true; }
  // The popup steps (or the force update) ran in this process.
  bool NoticeShown() const { return _noticeShown; }
  static void SetNoticeSteps(NoticeSteps steps);

  // Whether the answer asks for an update: the app's dotted version is lower
  // than "status_info"."version", or the native version code is lower than
  // "status_info"."version_code".
  bool IsForceUpdate(const InitResponse* initRes);
  // Dotted version of two to four non-negative whole numbers; none otherwise.
  static std::optional<std::vector<long long>> ParseVersion(std::string_view text);
  // app < server by component from the left; an absent component is lower than a present one.
  static bool IsLowerVersion(const std::vector<long long>& app, const std::vector<long long>& server);

  plat::FormFields InitForm() const;
  plat::FormFields LogBaseForm() const;
  static std::string ByteToString(const std::string& bytes) { return bytes; }

  static void ResetForTests();

 protected:
  void onCreate() override;
  void onEnable() override;

 private:
  template <class T>
  plat::Task CWaitForResponse(std::string url, plat::FormFields form, std::function<void(std::shared_ptr<T>)> callback);
  template <class T>
  void RequestToServer(const std::string& url, std::function<void(std::shared_ptr<T>)> callback);
  template <class T>
  void RequestToServer(const std::string& url, plat::FormFields form, std::function<void(std::shared_ptr<T>)> callback);
  void GetInitResponse(std::shared_ptr<InitResponse> response);
  plat::Task CLoadMoreInfoIconSprite(std::string imgUrl, EImageType type);
  plat::Task CNoticePopup();

  bool _initDone = false;
  bool _initSent = false;
  bool _noticeShown = false;
  bool _inLobby = false;
  bool _skipVisit = false;
  bool _awaitVisitCheck = false;
  bool _visitChecked = false;
  float _noticeWaitLimit = 0;
  plat::SequenceRef _noticeWait;
};

}  // namespace Nuvra::Module::Server
