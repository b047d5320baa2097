#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/core/Singleton.h"
#include "platform/core/Event.h"

namespace plat {
class SceneLoadOperation;
struct SceneInfo;
}  // namespace plat

namespace Nuvra::Module::Core {

// Every planned scene change goes through here: the next scene loads in the
// background while the current one keeps running, and switches in once
// activation has been asked for.
class CustomSceneManager : public PersistentSingleton<CustomSceneManager> {
 public:
  // An activation request; it waits for the next load to consume it.
  bool activeCurrentScene = false;

  // warmAhead: the next scene's pictures decode while the current one waits
  // for activation (worth it when the current scene is small, as the lobby is).
  void LoadScene(const std::string& sceneName, std::function<void()> loadComplete = {}, bool warmAhead = false);
  // The load's step sequence; it belongs to this object, so it survives the switch.
  plat::Task CLoadScene(std::string sceneName, std::function<void()> loadComplete, bool warmAhead = false);
  void ActivateCurrentLoadedScene() { activeCurrentScene = true; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  plat::Connection loaded_;
  plat::Connection unloaded_;
};

}  // namespace Nuvra::Module::Core
