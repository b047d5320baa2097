#pragma once
#include <cstddef>
#include <string>

#include "app/core/ELanguage.h"

namespace Nuvra::Module::Core {

// The settings of the build: where the maker's server and pages are, the
// app's identity, and the limits of web requests. Read once from a profile in
// content/config/ ("settings.json", the default, or "settings.release.json"),
// then overridable by the launcher's flags.
struct BuildSettings {
  struct PerLanguage {
    std::string korean;
    std::string english;
    const std::string& For(ELanguage lang) const { return lang == ELanguage::English ? english : korean; }
  };

  std::string profile = "default";
  bool development = true;
  // "embedded": the launcher starts the stand-in of the maker's server and
  // points the addresses below at it; "remote": the addresses are used as they stand.
  std::string serverMode = "embedded";

  // The built-in values are the default profile's (content/config/settings.json).
  std::string realServer = "http://127.0.0.1:2021";  // release base address, no trailing slash
  std::string devServer = "http://127.0.0.1:8080";           // development base address
  std::string legacyMainInfoUrl = "http://127.0.0.1:8080/quillon_app/phpApp/init_packageApp_info.php";
  std::string probeUrl = "http://127.0.0.1:8080/probe";
  // Web pages; "{server}" stands for the current base address.
  PerLanguage termsUrl{"{server}/pages/terms_ko", "{server}/pages/terms_en"};
  PerLanguage privacyUrl{"{server}/pages/privacy_ko", "{server}/pages/privacy_en"};
  // A store page address; "{id}" stands for the URL-encoded package identifier.
  std::string storePageUrl = "{server}/pages/store?id={id}";
  std::string appleId = "1000000000";

  // The phone platform the build is for, "Android" or "IOS": objects the
  // author shifts for one platform (PositionByPlatform) move on that one.
  std::string platform = "Android";
  std::string packageName = "com.nuvra.bramblecove";
  std::string appVersion = "0.1.0";
  int versionCode = 1;

  int requestTimeoutMs = 15000;
  int probeTimeoutMs = 5000;
  std::size_t maxResponseBytes = 4u << 20;
  int maxPictureSide = 4096;
  int maxJsonDepth = 64;

  // Offline: the "no connectivity" popup's button quits the app instead of
  // closing the popup (for a build that must not run without the network).
  bool offlineQuits = false;
  // Longest the lobby's first visit waits on the server's start-up popups.
  int startGateMs = 3000;

  // The base address of the server client: development or release.
  std::string Server() const { return development ? devServer : realServer; }
  std::string TermsUrl(ELanguage lang) const;
  std::string PrivacyUrl(ELanguage lang) const;
  std::string StorePageUrl(const std::string& packageId) const;

  static BuildSettings& Get();
  // Reads a profile file over the built-in defaults. On a missing or broken
  // file, or a member of the wrong kind, the settings stay as they were and
  // the reason is returned in error.
  static bool LoadFile(const std::string& path, std::string* error = nullptr);
  // "default" or "release": config/settings[.NAME].json under the content roots.
  static bool LoadProfile(const std::string& name, std::string* error = nullptr);
  // Points the server client (both base addresses), the legacy endpoint and
  // the probe at one server, as the embedded stand-in or --server URL need.
  static void PointAtServer(const std::string& baseUrl);
  static void ResetForTests();
};

}  // namespace Nuvra::Module::Core
