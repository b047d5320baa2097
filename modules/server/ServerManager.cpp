/*
 * Runs the legacy load as a chain of coroutines. CLoadRpcMainInfo asks for the list and leaves the
 * chosen app in packageName and appImgInfo; CLoadCacheImage reads appImgInfo and stores the
 * resized icon. A failure ends only its own step, so CLoadData still raises OnLoadComplete: the
 * event means the load has ended, not that there is an icon.
 */
#include "modules/server/ServerManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/core/BuildSettings.h"
#include "app/util/Util.h"
#include "modules/server/ServerRecords.h"
#include "modules/server/WebTextureCache.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/http/HttpClient.h"
#include "platform/http/NetworkSwitch.h"

namespace Nuvra::Module::Server {

using Core::BuildSettings;

plat::Event<> ServerManager::OnLoadComplete;
bool ServerManager::isLoaded = false;

std::string Constants::RPC_MODULE::INIT_MAIN_INFO() { return BuildSettings::Get().legacyMainInfoUrl; }

void ServerManager::ResetForTests() {
  OnLoadComplete.clear();
  isLoaded = false;
}

void ServerManager::onCreate() {
  ServerSingleton<ServerManager>::onCreate();
  packageName.clear();
  appName.clear();
  appImgInfo.clear();
}

// Exact match on the name; with an empty list every package counts as not installed.
bool ServerManager::GetInstallStatus(const std::string& package) const {
  return std::find(_install_list.begin(), _install_list.end(), package) != _install_list.end();
}

plat::Task ServerManager::CLoadData() {
  co_await CLoadRpcMainInfo();
  co_await CLoadCacheImage();
  if (!OnLoadComplete.empty()) OnLoadComplete.raise();
  // Set after the event, so listeners of the first load still read false.
  isLoaded = true;
}

plat::Task ServerManager::CLoadRpcMainInfo() {
  const BuildSettings& s = BuildSettings::Get();
  plat::FormFields form;
  form.add(Constants::RPC_PARAM::PACKAGE, LEGACY_REQUEST_PACKAGE).add(Constants::RPC_PARAM::OS, "android");
  plat::HttpOptions opt;
  opt.timeoutMs = s.requestTimeoutMs;
  opt.maxResponseBytes = s.maxResponseBytes;
  opt.kind = "start-up";
  plat::HttpRequestPtr req = plat::HttpClient::of(world()).post(Constants::RPC_MODULE::INIT_MAIN_INFO(), form, {}, opt);
  // Polls the request; req stays in the coroutine's frame and keeps the raw pointer valid across
  // the wait.
  co_await plat::until([raw = req.get()] { return raw->done(); });
  const plat::HttpResult& r = req->result();
  if (!r.ok) {
    if (!plat::NetworkSwitch::on()) plat::Log::info("server: the network is off; nothing was asked");
    else plat::Log::error(r.error);
    co_return;
  }
  // Tested on the raw text, before parse builds a tree of that depth.
  if (!JsonDepthWithin(r.body, s.maxJsonDepth)) {
    plat::Log::error("legacy answer nests too deep");
    co_return;
  }
  // The false argument turns exceptions off: bad text gives a discarded value, tested next.
  const nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    plat::Log::error("legacy answer is not a JSON object");
    co_return;
  }
  auto list = j.find(JsonKey::MORE_APPS::MAIN);
  if (list == j.end() || !list->is_array()) co_return;
  // A missing key or a value that is not a string reads as empty text, so one bad field does not
  // stop the list.
  auto text = [](const nlohmann::json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  moreInfos.clear();
  for (const auto& e : *list) {
    if (!e.is_object()) continue;
    // The icon address is the two parts joined as they are: "a/" and "b.png" give "a/b.png".
    moreInfos.push_back(More_Info{text(e, JsonKey::MORE_APPS::APP_PACKAGE_NAME),
                                  text(e, JsonKey::MORE_APPS::APP_IMG_URL) + text(e, JsonKey::MORE_APPS::APP_IMG_NAME)});
  }
  // The first app not installed wins, in the server's order. If all are installed nothing is
  // chosen, and an appImgInfo left empty makes CLoadCacheImage stop without a request.
  for (const More_Info& m : moreInfos) {
    if (GetInstallStatus(m.packName)) continue;
    packageName += m.packName;
    appImgInfo += m.iconName;
    break;
  }
}

plat::Task ServerManager::CLoadCacheImage() {
  // Nothing chosen: no request for an empty address.
  if (appImgInfo.empty()) co_return;
  Texture got;
  co_await WebTextureCache::Instance()->CGetTexture(appImgInfo, [&got](Texture t) { got = std::move(t); });
  if (!got) co_return;
  Texture resized = Core::Util::ResizeTexture(*got, {MOREAPP_ICON_SIZE, MOREAPP_ICON_SIZE});
  if (!resized) co_return;
  resized->pivot = {0.5f, 0.5f};
  // At 100 pixels per unit the 94-pixel icon measures 0.94 units.
  resized->pixelsPerUnit = 100.0f;
  MoreAppThumbsSprite = std::move(resized);
}

}  // namespace Nuvra::Module::Server
