#include "app/flow/CustomSceneManager.h"

#include "app/flow/GameSceneController.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"

namespace Nuvra::Module::Core {

void CustomSceneManager::LoadScene(const std::string& sceneName, std::function<void()> loadComplete, bool warmAhead) {
  startSequence(CLoadScene(sceneName, std::move(loadComplete), warmAhead));
}

plat::Task CustomSceneManager::CLoadScene(std::string sceneName, std::function<void()> loadComplete, bool warmAhead) {
  co_await plat::nextFrame();
  plat::SceneLoader* loader = plat::SceneLoader::of(world());
  if (!loader) {
    plat::Log::error("Scene " + sceneName + " cannot load: the world has no scene loader");
    co_return;
  }
  std::shared_ptr<plat::SceneLoadOperation> op = loader->loadAsync(sceneName);
  op->warmWhileHeld = warmAhead;
  // A broken game scene sends the child back to the lobby; only a broken
  // lobby, with nowhere to go back to, stops the app.
  op->throwOnFailure = sceneName == GameSceneController::GetLobbySceneName();
  bool isCalledCompleteCallback = false;
  // Watched until it is done, so a scene that fails while it is built is seen too.
  while (!op->isDone()) {
    if (op->progress() >= 0.9f && !op->allowActivation) {
      if (!isCalledCompleteCallback) {
        isCalledCompleteCallback = true;
        if (loadComplete) loadComplete();
      }
      if (activeCurrentScene) {
        op->allowActivation = true;
        activeCurrentScene = false;
      }
    }
    co_await plat::nextFrame();
  }
  if (op->failed()) GameSceneController::LeaveBrokenScene("the scene \"" + sceneName + "\" cannot be opened: " + op->error());
}

void CustomSceneManager::onEnable() {
  loaded_ = world().sceneLoaded.connect([](const plat::SceneInfo& s) {
    plat::Log::info("Scene " + s.name + " Loaded");
    plat::Resources::freeUnreferenced();
  });
  unloaded_ =
      world().sceneUnloaded.connect([](const plat::SceneInfo& s) { plat::Log::info("Scene " + s.name + " UnLoaded"); });
}

void CustomSceneManager::onDisable() {
  loaded_.reset();
  unloaded_.reset();
}

}  // namespace Nuvra::Module::Core
