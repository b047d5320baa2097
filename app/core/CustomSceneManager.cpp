/*
 * Loads a scene in a frame-by-frame sequence that holds it ready until it may be shown. At
 * progress 0.9 the sequence runs loadComplete once, then waits for activeCurrentScene before it
 * allows activation. While enabled, the component also logs scenes coming and going and frees
 * unreferenced resources after each load.
 */
#include "app/core/CustomSceneManager.h"

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"

namespace Nuvra::Module::Core {

void CustomSceneManager::LoadScene(const std::string& sceneName, std::function<void()> loadComplete, bool warmAhead) {
  startSequence(CLoadScene(sceneName, std::move(loadComplete), warmAhead));
}

// Name and callback are taken by value, since the sequence outlives the caller's arguments.
plat::Task CustomSceneManager::CLoadScene(std::string sceneName, std::function<void()> loadComplete, bool warmAhead) {
  co_await plat::nextFrame();
  plat::SceneLoader* loader = plat::SceneLoader::of(world());
  if (!loader) {
    plat::Log::error("Scene " + sceneName + " cannot load: the world has no scene loader");
    co_return;
  }
  std::shared_ptr<plat::SceneLoadOperation> op = loader->loadAsync(sceneName);
  op->warmWhileHeld = warmAhead;
  bool isCalledCompleteCallback = false;
  while (true) {
    if (op->isDone()) co_return;
    if (op->progress() >= 0.9f) {
      if (!isCalledCompleteCallback) {
        isCalledCompleteCallback = true;
        if (loadComplete) loadComplete();
      }
      // Tested after the callback, so a callback that sets the flag activates the scene in the
      // same pass.
      if (activeCurrentScene) {
        op->allowActivation = true;
        // Cleared so that the next load waits for its own go-ahead.
        activeCurrentScene = false;
        co_return;
      }
    }
    co_await plat::nextFrame();
  }
}

void CustomSceneManager::onEnable() {
  loadedToken_ = world().sceneLoaded.add([](const plat::SceneInfo& s) {
    plat::Log::info("Scene " + s.name + " Loaded");
    plat::Resources::freeUnreferenced();
  });
  unloadedToken_ =
      world().sceneUnloaded.add([](const plat::SceneInfo& s) { plat::Log::info("Scene " + s.name + " UnLoaded"); });
}

void CustomSceneManager::onDisable() {
  world().sceneLoaded.remove(loadedToken_);
  world().sceneUnloaded.remove(unloadedToken_);
  loadedToken_ = unloadedToken_ = 0;
}

}  // namespace Nuvra::Module::Core
