#pragma once
#include <string>
#include <vector>

#include "modules/server/ServerSingleton.h"
#include "modules/server/WebPicture.h"
#include "platform/core/Event.h"

namespace Nuvra::Module::Server {

// Addresses and names of the legacy protocol.
namespace Constants {
struct RPC_MODULE {
  // The legacy endpoint's address (a build setting).
  static std::string INIT_MAIN_INFO();
};
struct RPC_PARAM {
  static constexpr const char* PACKAGE = "package";
  static constexpr const char* OS = "os";
};
}  // namespace Constants

namespace JsonKey {
struct MORE_APPS {
  static constexpr const char* MAIN = "moreApp";
  static constexpr const char* MAIN_IOS = "moreAppIOS";
  static constexpr const char* APP_PACKAGE_NAME = "package_name";
  static constexpr const char* APP_NAME = "name";
  static constexpr const char* APP_IMG_URL = "img_url";
  static constexpr const char* APP_IMG_NAME = "img_name";
};
}  // namespace JsonKey

// One app of the legacy list.
struct More_Info {
  std::string packName;
  std::string iconName;
};

// The older client: fetches the maker's list of other apps from the legacy
// endpoint, picks the first one not installed and downloads its icon at
// 94 × 94. Nothing starts the load but a component that asks for it (CLoadData).
class ServerManager : public ServerSingleton<ServerManager> {
 public:
  static constexpr float MOREAPP_ICON_SIZE = 94.0f;
  // The fixed package the legacy request names (a sibling product's, not this app's).
  static constexpr const char* LEGACY_REQUEST_PACKAGE = "com.nuvra.glimmerfoot.one";

  static plat::Event<> OnLoadComplete;
  static bool isLoaded;

  Texture MoreAppThumbsSprite;
  std::string packageName;
  std::string appName;
  std::string appImgInfo;
  std::vector<std::string> _install_list;
  // The legacy list as read, in order.
  std::vector<More_Info> moreInfos;

  bool GetInstallStatus(const std::string& package) const;

  plat::Task CLoadData();
  plat::Task CLoadRpcMainInfo();
  plat::Task CLoadCacheImage();

  static void ResetForTests();

 protected:
  void onCreate() override;
};

}  // namespace Nuvra::Module::Server
