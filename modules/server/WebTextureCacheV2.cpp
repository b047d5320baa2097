/*
 * Serves pictures by address from one component that outlives scene changes. A miss waits a frame,
 * joins or starts a download, and the first waiter to resume decodes and stores the result for the
 * others. Failures are logged but not stored, so a later call downloads again. Sprites are built
 * on top of the same texture path.
 */
#include "modules/server/WebTextureCacheV2.h"

#include "app/core/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/http/NetworkSwitch.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Server {

namespace {

plat::Ref<WebTextureCacheV2>& instance() {
  static plat::Ref<WebTextureCacheV2> ref;
  return ref;
}

plat::HttpOptions pictureOptions() {
  const auto& s = Core::BuildSettings::Get();
  plat::HttpOptions o;
  o.timeoutMs = s.requestTimeoutMs;
  o.maxResponseBytes = s.maxResponseBytes;
  o.kind = "picture";
  return o;
}

}  // namespace

WebTextureCacheV2* WebTextureCacheV2::Instance() {
  if (auto* c = instance().get()) return c;
  plat::World& w = plat::World::current();
  if (auto* found = w.findComponent<WebTextureCacheV2>()) {
    instance() = found;
    return found;
  }
  plat::SceneObject* obj = w.createObject("WebTextureCacheV2");
  return obj->add<WebTextureCacheV2>();
}

void WebTextureCacheV2::onCreate() {
  // The first cache created becomes the registered one; a second leaves it in place.
  if (!instance().get()) instance() = this;
  world().keepAcrossScenes(&object());
}

void WebTextureCacheV2::onDestroy() {
  // Only the registered cache clears the handle, so destroying a duplicate does not unregister the
  // one in use.
  if (instance().get() == this) instance() = {};
}

void WebTextureCacheV2::ResetForTests() { instance() = {}; }

plat::Task WebTextureCacheV2::CGetTexture(std::string url, TextureCallback callback) {
  plat::Ref<WebTextureCacheV2> self(this);
  // Stays true for an empty address, which skips the download and is answered with a null texture.
  bool usedCache = true;
  if (!url.empty() && !textureCacheDict.count(url)) {
    usedCache = false;
    co_await plat::nextFrame();
    // Tested after each wait, as the component may be gone by then; the callback is not called in
    // that case.
    if (!self) co_return;
    if (!textureCacheDict.count(url)) {
      plat::HttpRequestPtr req;
      auto pending = requestCacheDict.find(url);
      if (pending != requestCacheDict.end()) {
        req = pending->second;
      } else {
        req = plat::HttpClient::of(world()).get(url, {}, pictureOptions());
        // Entered before the wait below, so that callers arriving meanwhile find and share it.
        requestCacheDict[url] = req;
      }
      co_await plat::until([raw = req.get()] { return raw->done(); });
      if (!self) co_return;
      // The first sharer to wake up stores the result; the others find it stored.
      auto mine = requestCacheDict.find(url);
      if (mine != requestCacheDict.end() && mine->second == req) {
        requestCacheDict.erase(mine);
        // The reference stays valid after the erase because the local req still holds the request.
        const plat::HttpResult& r = req->result();
        if (r.ok) {
          std::string why;
          if (Texture t = DecodePicture(r.body, Core::BuildSettings::Get().maxPictureSide, &why))
            textureCacheDict[url] = std::move(t);
          else
            plat::Log::error(url + " : " + why);
        } else {
          // With the network switched off a failed download is expected, so it is not logged.
          if (plat::NetworkSwitch::on()) plat::Log::error(url + " : " + r.error);
        }
      }
    }
  }
  if (callback) {
    auto it = textureCacheDict.find(url);
    callback(usedCache, it == textureCacheDict.end() ? nullptr : it->second);
  }
}

void WebTextureCacheV2::GetTexture(const std::string& url, TextureCallback callback) {
  startSequence(CGetTexture(url, std::move(callback)));
}

void WebTextureCacheV2::GetSprite(const std::string& url, SpriteCallback callback) {
  // Only the texture is cached: each call builds a new sprite from it.
  startSequence(CGetTexture(url, [cb = std::move(callback)](bool, Texture t) {
    if (cb) cb(t ? MakeSprite(t) : nullptr);
  }));
}

}  // namespace Nuvra::Module::Server
