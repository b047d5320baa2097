/*
 * Holds the one set of build settings the app reads and fills it from JSON files. LoadProfile
 * finds a file under the content roots and passes it to LoadFile, which overlays it on the current
 * settings and commits only if everything checks out. Later loads therefore layer over earlier
 * ones, and PointAtServer has to follow a load whose file names servers, or that file wins. The
 * page addresses are kept as templates and expanded on each call.
 */
#include "app/core/BuildSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/http/HttpClient.h"
#include "platform/scene/Resources.h"

namespace Nuvra::Module::Core {

namespace {

BuildSettings& storage() {
  static BuildSettings s;
  return s;
}

// The search resumes after the inserted text, so a replacement that contains `from` is not
// expanded again. `from` must not be empty: it would match at every position and the loop would
// not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string stripSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

// Copies member `key` into out when present; throws with the key's name on a wrong kind.
template <class T>
void take(const nlohmann::json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  try {
    // Numbers convert between numeric kinds instead of failing, so 2.7 read into an integer
    // arrives as 2. A null member counts as present and ends in the error below.
    out = it->get<T>();
  } catch (const nlohmann::json::exception&) {
    throw std::runtime_error(std::string("setting \"") + key + "\" has the wrong kind");
  }
}

// Either language may be left out and then keeps its present value. A wrong kind inside is
// reported under the inner key, such as "korean", not under `key`.
void takeLanguages(const nlohmann::json& j, const char* key, BuildSettings::PerLanguage& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_object()) throw std::runtime_error(std::string("setting \"") + key + "\" wants {\"korean\", \"english\"}");
  take(*it, "korean", out.korean);
  take(*it, "english", out.english);
}

}  // namespace

BuildSettings& BuildSettings::Get() { return storage(); }

std::string BuildSettings::TermsUrl(ELanguage lang) const { return replaceAll(termsUrl.For(lang), "{server}", Server()); }

std::string BuildSettings::PrivacyUrl(ELanguage lang) const {
  return replaceAll(privacyUrl.For(lang), "{server}", Server());
}

std::string BuildSettings::StorePageUrl(const std::string& packageId) const {
  // The id goes in last, so a placeholder inside a package id is not expanded.
  return replaceAll(replaceAll(storePageUrl, "{server}", Server()), "{id}", plat::urlEncode(packageId));
}

bool BuildSettings::LoadFile(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("is not a JSON object");
  // Work on a copy: absent keys keep their current values, and a failure at any later check leaves
  // the live settings untouched.
  BuildSettings s = storage();
  try {
    take(j, "profile", s.profile);
    take(j, "development", s.development);
    take(j, "serverMode", s.serverMode);
    take(j, "realServer", s.realServer);
    take(j, "devServer", s.devServer);
    take(j, "legacyMainInfoUrl", s.legacyMainInfoUrl);
    take(j, "probeUrl", s.probeUrl);
    takeLanguages(j, "termsUrl", s.termsUrl);
    takeLanguages(j, "privacyUrl", s.privacyUrl);
    take(j, "storePageUrl", s.storePageUrl);
    take(j, "appleId", s.appleId);
    take(j, "packageName", s.packageName);
    take(j, "platform", s.platform);
    take(j, "appVersion", s.appVersion);
    take(j, "versionCode", s.versionCode);
    take(j, "requestTimeoutMs", s.requestTimeoutMs);
    take(j, "probeTimeoutMs", s.probeTimeoutMs);
    take(j, "maxResponseBytes", s.maxResponseBytes);
    take(j, "maxPictureSide", s.maxPictureSide);
    take(j, "maxJsonDepth", s.maxJsonDepth);
    take(j, "offlineQuits", s.offlineQuits);
    take(j, "startGateMs", s.startGateMs);
  } catch (const std::exception& ex) {
    return fail(ex.what());
  }
  if (s.serverMode != "embedded" && s.serverMode != "remote") return fail("serverMode is \"embedded\" or \"remote\"");
  if (s.platform != "Android" && s.platform != "IOS") return fail("platform is \"Android\" or \"IOS\"");
  if (s.requestTimeoutMs <= 0 || s.probeTimeoutMs <= 0 || s.maxResponseBytes == 0 || s.maxPictureSide <= 0 ||
      s.maxJsonDepth <= 0 || s.startGateMs <= 0)
    return fail("time-outs and limits must be positive");
  s.realServer = stripSlash(s.realServer);
  s.devServer = stripSlash(s.devServer);
  // Assigning into the same object keeps references from Get() valid.
  storage() = std::move(s);
  return true;
}

bool BuildSettings::LoadProfile(const std::string& name, std::string* error) {
  // The name "test" gives settings.test.json; only "default" has no name part.
  const std::string file = name == "default" ? "settings.json" : "settings." + name + ".json";
  // From the content roots, so an installed or moved copy reads its own.
  if (auto path = plat::Resources::resolve("config/" + file, {""})) return LoadFile(path->string(), error);
  if (error) *error = "no config/" + file + " under the content roots";
  return false;
}

// Both servers get the same base without its trailing slash, so the paths below join with a single
// one. serverMode and the page templates stay as they are.
void BuildSettings::PointAtServer(const std::string& baseUrl) {
  BuildSettings& s = storage();
  const std::string base = stripSlash(baseUrl);
  s.realServer = base;
  s.devServer = base;
  s.legacyMainInfoUrl = base + "/quillon_app/phpApp/init_packageApp_info.php";
  s.probeUrl = base + "/probe";
}

void BuildSettings::ResetForTests() { storage() = BuildSettings{}; }

}  // namespace Nuvra::Module::Core
