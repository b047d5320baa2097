#pragma once
#include <functional>
#include <map>
#include <string>

#include "modules/server/ServerSingleton.h"
#include "modules/server/WebPicture.h"
#include "platform/http/HttpClient.h"

namespace Nuvra::Module::Server {

// The older picture cache, used by the legacy client: like WebTextureCacheV2
// but answering with the texture alone and without the empty-address shortcut.
class WebTextureCache : public ServerSingleton<WebTextureCache> {
 public:
  using TextureCallback = std::function<void(Texture texture)>;

  plat::Task CGetTexture(std::string url, TextureCallback callback);

  std::map<std::string, Texture> imageCache;
  std::map<std::string, plat::HttpRequestPtr> requestCache;
};

}  // namespace Nuvra::Module::Server
