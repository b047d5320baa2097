/*
 * Downloads pictures by address and keeps the decoded ones. Callers that ask for an address while
 * it is being fetched wait on the same request; the first to resume takes it off the pending map,
 * decodes it and stores the texture for the rest. The callback gets the texture, or null after a
 * failure.
 */
#include "modules/server/WebTextureCache.h"

#include "app/core/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Server {

plat::Task WebTextureCache::CGetTexture(std::string url, TextureCallback callback) {
  plat::Ref<WebTextureCache> self(this);
  if (!imageCache.count(url)) {
    co_await plat::nextFrame();
    // The component may be destroyed during a wait; the sequence then ends without calling back.
    if (!self) co_return;
    if (!imageCache.count(url)) {
      plat::HttpRequestPtr req;
      auto pending = requestCache.find(url);
      if (pending != requestCache.end()) {
        req = pending->second;
      } else {
        const auto& s = Core::BuildSettings::Get();
        plat::HttpOptions o;
        o.timeoutMs = s.requestTimeoutMs;
        o.maxResponseBytes = s.maxResponseBytes;
        o.kind = "picture";
        // An empty address has no shortcut here; it fails as a request would.
        req = plat::HttpClient::of(world()).get(url, {}, o);
        requestCache[url] = req;
      }
      co_await plat::until([raw = req.get()] { return raw->done(); });
      if (!self) co_return;
      auto mine = requestCache.find(url);
      // Matching the request too keeps a late waiter from removing a newer download of the same
      // address.
      if (mine != requestCache.end() && mine->second == req) {
        requestCache.erase(mine);
        const plat::HttpResult& r = req->result();
        std::string why = r.error;
        Texture t;
        if (r.ok) t = DecodePicture(r.body, Core::BuildSettings::Get().maxPictureSide, &why);
        if (t)
          imageCache[url] = std::move(t);
        else
          plat::Log::error(why);
      }
    }
  }
  if (callback) {
    auto it = imageCache.find(url);
    callback(it == imageCache.end() ? nullptr : it->second);
  }
}

}  // namespace Nuvra::Module::Server
