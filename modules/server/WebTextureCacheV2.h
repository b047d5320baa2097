#pragma once
#include <functional>
#include <map>
#include <string>

#include "modules/server/WebPicture.h"
#include "platform/core/Component.h"
#include "platform/http/HttpClient.h"

namespace Nuvra::Module::Server {

// Pictures by web address, downloaded once per run and kept for the process.
// Requests for an address already being downloaded share that download.
class WebTextureCacheV2 : public plat::Component {
 public:
  using TextureCallback = std::function<void(bool usedCache, Texture texture)>;
  using SpriteCallback = std::function<void(Texture sprite)>;

  // The registered cache, an active one of the loaded scenes, or a new one on
  // a new object "WebTextureCacheV2".
  static WebTextureCacheV2* Instance();

  // The texture step, run by the caller as a step sequence on a component of
  // its choice. A cached address (or an empty one) answers within the call.
  plat::Task CGetTexture(std::string url, TextureCallback callback);
  void GetTexture(const std::string& url, TextureCallback callback);
  void GetSprite(const std::string& url, SpriteCallback callback);

  std::map<std::string, Texture> textureCacheDict;
  // Downloads in flight by address.
  std::map<std::string, plat::HttpRequestPtr> requestCacheDict;

  static void ResetForTests();

 protected:
  void onCreate() override;
  void onDestroy() override;
};

}  // namespace Nuvra::Module::Server
