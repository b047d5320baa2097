/*
 * Talks to the server and runs the lobby's start-up popups. Each request goes through
 * CWaitForResponse, which hands its callback a parsed record, or null on failure. The start-up
 * answer lands in initResponse and _initDone, and CNoticePopup polls these together with the visit
 * flags set by InitNotice, VisitOnline, SkipThisVisit and LeaveLobby. InitNotice resets those
 * flags, so it has to come before the visit's connectivity result.
 */
#include "modules/server/ServerManagerV2.h"

#include "app/core/BuildSettings.h"
#include "app/core/GameManager.h"
#include "modules/native/NativeManager.h"
#include "modules/server/WebTextureCacheV2.h"
#include "platform/core/Log.h"
#include "platform/http/NetworkSwitch.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Server {

using Core::BuildSettings;
using plat::Log;

namespace {

// Built on first use, so steps can be set even during static initialisation of another source
// file.
ServerManagerV2::NoticeSteps& noticeSteps() {
  static ServerManagerV2::NoticeSteps steps;
  return steps;
}

// Every language other than English is sent as "korean".
std::string languageName(Core::ELanguage lang) { return lang == Core::ELanguage::English ? "english" : "korean"; }

}  // namespace

std::string ServerManagerV2::PackageName() { return BuildSettings::Get().packageName; }
std::string ServerManagerV2::AppVersion() { return BuildSettings::Get().appVersion; }
// Reads SystemLanguage(), whereas InitForm and LogBaseForm send GameManager::Language().
std::string ServerManagerV2::Language() { return languageName(Core::GameManager::SystemLanguage()); }
std::string ServerManagerV2::SERVER() { return BuildSettings::Get().Server(); }

void ServerManagerV2::SetNoticeSteps(NoticeSteps steps) { noticeSteps() = std::move(steps); }
void ServerManagerV2::ResetForTests() { noticeSteps() = {}; }

void ServerManagerV2::onCreate() {
  ServerSingleton<ServerManagerV2>::onCreate();
  ShowLog = BuildSettings::Get().development;
  VersionCode = Native::NativeManager::NativeBridge()->GetVersionCode();
}

void ServerManagerV2::onEnable() {
  // Sequences run only on enabled components, so the creation's request
  // goes out here, right after onCreate, and only once.
  if (_initSent) return;
  // Enabling the component again sends nothing; the retry in InitNotice calls InitRequest directly
  // and is not held back by this flag.
  _initSent = true;
  InitRequest(nullptr);
}

// Adds the time since the answer arrived to the server time it carried: an answer of 1000000 read
// 2.5 seconds later gives 1002500. Unscaled time keeps the clock going when game time is slowed or
// paused.
std::int64_t ServerManagerV2::CurrentTimeMS() const {
  if (!initResponse) return 0;
  const double elapsed = world().time.unscaledTime - _initTime;
  return initResponse->time + static_cast<std::int64_t>(elapsed * 1000.0);
}

plat::FormFields ServerManagerV2::InitForm() const {
  plat::FormFields f;
  f.add("package_name", PackageName()).add("os", OS()).add("language", languageName(Core::GameManager::Language()));
  return f;
}

// The log addresses use other field names than the start-up request: "package" for "package_name",
// and "country", which carries the language name.
plat::FormFields ServerManagerV2::LogBaseForm() const {
  plat::FormFields f;
  f.add("package", PackageName()).add("os", OS()).add("country", languageName(Core::GameManager::Language()));
  return f;
}

// The url and form are taken by value because the coroutine outlives the call that started it. A
// non-null callback runs on failure too, with a null record, so callers must test what they get.
template <class T>
plat::Task ServerManagerV2::CWaitForResponse(std::string url, plat::FormFields form,
                                             std::function<void(std::shared_ptr<T>)> callback) {
  const BuildSettings& s = BuildSettings::Get();
  plat::HttpOptions opt;
  opt.timeoutMs = s.requestTimeoutMs;
  opt.maxResponseBytes = s.maxResponseBytes;
  // The ledger says what each request was for.
  opt.kind = url.find(OTHER_V2_URL) != std::string::npos ? "start-up" : "log";
  if (ShowLog) Log::info("<color=blue>Request :</color> url:" + url + "\n" + form.encode());
  plat::HttpRequestPtr req = plat::HttpClient::of(world()).post(url, form, {}, opt);
  // req lives in the coroutine's frame, which keeps the raw pointer valid while the wait polls it.
  co_await plat::until([raw = req.get()] { return raw->done(); });
  const plat::HttpResult& r = req->result();
  std::shared_ptr<T> record;
  if (r.ok) {
    const std::string text = ByteToString(r.body);
    if (ShowLog) Log::info("<color=green>Response :</color> " + text);
    record = ParseRecord<T>(text, s.maxJsonDepth);
    if (!record) Log::error("<color=red>Error :</color> the answer of " + url + " is not a JSON object");
  } else {
    // The parents turned the network off: nothing was sent, which is no fault.
    if (!plat::NetworkSwitch::on()) Log::info("server: the network is off; " + url + " was not asked");
    else Log::error("<color=red>Error :</color> " + r.error);
  }
  if (callback) callback(std::move(record));
}

template <class T>
void ServerManagerV2::RequestToServer(const std::string& url, std::function<void(std::shared_ptr<T>)> callback) {
  RequestToServer<T>(url, InitForm(), std::move(callback));
}

template <class T>
void ServerManagerV2::RequestToServer(const std::string& url, plat::FormFields form,
                                      std::function<void(std::shared_ptr<T>)> callback) {
  startSequence(CWaitForResponse<T>(url, std::move(form), std::move(callback)));
}

void ServerManagerV2::InitRequest(InitCallback callback) {
  // The arrival time is stored first, as CurrentTimeMS counts from it. _initDone follows
  // initResponse and is set for a null answer too, which is how a waiting CNoticePopup tells a
  // failed exchange from a pending one.
  RequestToServer<InitResponse>(SERVER() + OTHER_V2_URL, [this, callback](std::shared_ptr<InitResponse> r) {
    _initTime = static_cast<float>(world().time.unscaledTime);
    GetInitResponse(r);
    _initDone = true;
    if (callback) callback(r);
  });
}

void ServerManagerV2::GetInitResponse(std::shared_ptr<InitResponse> r) {
  initResponse = r;
  // Both sections must be present for either icon to load. The answer is stored above in any case,
  // null included.
  if (!r || !r->more_info || !r->youtube_info) return;
  if (!r->more_info->icon.empty())
    startSequence(CLoadMoreInfoIconSprite(r->more_info->icon, EImageType::moreImageType));
  if (!r->youtube_info->img.empty())
    startSequence(CLoadMoreInfoIconSprite(r->youtube_info->img, EImageType::youtubeImageType));
}

// A picture that fails leaves its slot as it was and raises no event. On success the sprite is
// stored before the event, so listeners can read the slot at once.
plat::Task ServerManagerV2::CLoadMoreInfoIconSprite(std::string imgUrl, EImageType type) {
  co_await WebTextureCacheV2::Instance()->CGetTexture(imgUrl, [this, type](bool, Texture t) {
    if (!t) return;
    moreInfoSprite[static_cast<std::size_t>(type)] = MakeSprite(t);
    infoSpriteEvent.raise(type);
  });
}

void ServerManagerV2::LogShowRequest(int home, int list, int banner, int popup, const std::string& popupPackage,
                                     LogCallback callback) {
  plat::FormFields f = LogBaseForm();
  f.add("home", home).add("list", list).add("banner", banner).add("popup", popup).add("popup_package", popupPackage);
  RequestToServer<LogResponse>(SERVER() + AD_SHOW_LOG_V2_URL, std::move(f), std::move(callback));
}

void ServerManagerV2::LogClickRequest(int home, int list, int banner, int popup, const std::string& clickPackage,
                                      LogCallback callback) {
  plat::FormFields f = LogBaseForm();
  f.add("home", home).add("list", list).add("banner", banner).add("popup", popup).add("click_package", clickPackage);
  RequestToServer<LogResponse>(SERVER() + AD_CLICK_LOG_V2_URL, std::move(f), std::move(callback));
}

// Uses the same base form as the show and click logs, but names an event and its type instead of
// the four places and a package.
void ServerManagerV2::LogEventRequest(const std::string& eventName, const std::string& type, LogCallback callback) {
  plat::FormFields f = LogBaseForm();
  f.add("type", type).add("event_name", eventName);
  RequestToServer<LogResponse>(SERVER() + AD_EVENT_LOG_V2_URL, std::move(f), std::move(callback));
}

void ServerManagerV2::DownloadTexture(const std::string& url, TextureCallback downloadResult) {
  if (ShowLog) Log::info("<color=blue>GetTexture :</color> " + url);
  // An empty address answers null at once, within this call; any other address goes through the
  // picture cache in a sequence of its own.
  if (url.empty()) {
    if (downloadResult) downloadResult(nullptr);
    return;
  }
  startSequence(WebTextureCacheV2::Instance()->CGetTexture(
      url, [this, url, downloadResult](bool usedCache, Texture t) {
        if (ShowLog) Log::info(std::string("<color=green>") + (usedCache ? "Cache" : "Download") + " :</color> " + url);
        if (downloadResult) downloadResult(std::move(t));
      }));
}

void ServerManagerV2::DownloadSprite(const std::string& url, TextureCallback downloadResult) {
  // The texture itself is ignored here: this step only has to end before the cache is asked for
  // the same address as a sprite.
  DownloadTexture(url, [url, downloadResult](Texture) {
    WebTextureCacheV2::Instance()->GetSprite(url, [downloadResult](Texture sprite) {
      if (downloadResult) downloadResult(std::move(sprite));
    });
  });
}

void ServerManagerV2::InitNotice(float waitLimitSeconds, bool awaitConnectivity) {
  // Nothing is done once the popups or the force update have had their turn in this process.
  if (_noticeShown) return;
  _inLobby = true;
  // The flags belong to one visit. A VisitOnline or SkipThisVisit that came before this call is
  // wiped out here.
  _skipVisit = false;
  _awaitVisitCheck = awaitConnectivity;
  _visitChecked = false;
  _noticeWaitLimit = waitLimitSeconds;
  // A failed exchange is tried again on each visit until one answers.
  if (_initDone && !initResponse) {
    // Cleared before the new request, so the wait does not take the earlier failure for the new
    // result. While a retry is under way the flag stays false, so another visit does not send a
    // second one.
    _initDone = false;
    InitRequest(nullptr);
  }
  // A wait still running is kept. It reads the flags and limit just set, but counts the limit from
  // its own start.
  if (isPopupOnece && _noticeWait.running()) return;
  isPopupOnece = true;
  _noticeWait = startSequence(CNoticePopup());
}

// Only sets the flag; a pending CNoticePopup sees it at its next poll, ends and raises
// AllOrderedResponseDone.
void ServerManagerV2::LeaveLobby() { _inLobby = false; }

// Waits until the visit can be decided, then takes one of three ways: release the lobby, force
// update, or the popup steps.
plat::Task ServerManagerV2::CNoticePopup() {
  const double start = world().time.unscaledTime;
  // An offline visit shows nothing, even with an answer from an earlier one.
  auto checked = [this] { return !_awaitVisitCheck || _visitChecked; };
  co_await plat::until([this, start, checked] {
    // With a limit of 5, a wait begun at 10.0 is late from 15.0 on; a limit of 0 is never late.
    const bool late = _noticeWaitLimit > 0 && world().time.unscaledTime - start >= _noticeWaitLimit;
    return ((initResponse != nullptr || _initDone) && checked()) || late || !_inLobby;
  });
  // The wait can end for several reasons, so each condition for showing is tested again: an
  // answer, still in the lobby, not offline, and the check done if one was asked for.
  if (!initResponse || !_inLobby || _skipVisit || !checked()) {
    // Nothing to show on this visit: release the lobby; a later visit looks again.
    if (!initResponse && _initDone) Log::info("server: no start-up answer; the lobby goes on without its popups");
    else if (!initResponse && _inLobby) Log::info("server: the start-up answer is late; its popups wait for the next lobby visit");
    else if (_skipVisit) Log::info("server: offline; the popups wait for the next lobby visit");
    else if (_inLobby) Log::info("server: the connectivity check is late; the popups wait for the next lobby visit");
    // Cleared before the event: a listener that calls InitNotice from it finds this sequence still
    // running, and only the cleared flag lets a new wait start.
    isPopupOnece = false;
    AllOrderedResponseDone.raise();
    co_return;
  }
  // Set before the force update or the steps begin, so an InitNotice made while they run cannot
  // start them twice.
  _noticeShown = true;
  if (IsForceUpdate(initResponse.get())) {
    forceUpdateEvent.raise();
    co_return;
  }
  // The steps raise the event themselves when they are done; without steps it has to be raised
  // here or the lobby would not be released.
  if (!noticeSteps()) {
    AllOrderedResponseDone.raise();
    co_return;
  }
  co_await noticeSteps()(*this);
}

// Takes digits and dots only: "1.2.3" gives {1, 2, 3}, while "1", "1.2b" and "-1.2" give none.
std::optional<std::vector<long long>> ServerManagerV2::ParseVersion(std::string_view text) {
  std::vector<long long> parts;
  std::size_t i = 0;
  while (true) {
    // Each component must start with a digit, which also turns away empty text, "1..2" and a dot
    // at the end.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    long long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      // Tested before the next digit is added: 99999999 may still grow to 999999999, but a tenth
      // digit is refused, so the value cannot overflow.
      if (v > 99'999'999) return std::nullopt;
      v = v * 10 + (text[i] - '0');
      ++i;
    }
    parts.push_back(v);
    if (i == text.size()) break;
    if (text[i] != '.') return std::nullopt;
    ++i;
  }
  if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
  return parts;
}

bool ServerManagerV2::IsLowerVersion(const std::vector<long long>& app, const std::vector<long long>& server) {
  const std::size_t n = std::max(app.size(), server.size());
  for (std::size_t i = 0; i < n; ++i) {
    // An absent component is lower than any present one.
    const long long a = i < app.size() ? app[i] : -1;
    const long long b = i < server.size() ? server[i] : -1;
    if (a != b) return a < b;
  }
  return false;
}

// Either test is enough. If one of the versions cannot be parsed, only the version code decides:
// 41 against a required 42 asks for the update, 42 does not. An answer without status_info never
// asks for one.
bool ServerManagerV2::IsForceUpdate(const InitResponse* initRes) {
  if (!initRes || !initRes->status_info) return false;
  const auto app = ParseVersion(AppVersion());
  const auto server = ParseVersion(initRes->status_info->version);
  const bool outdated = app && server && IsLowerVersion(*app, *server);
  const int code = Native::NativeManager::NativeBridge()->GetVersionCode();
  return outdated || code < initRes->status_info->version_code;
}

}  // namespace Nuvra::Module::Server
