#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Sequence.h"

namespace plat {
class SceneLoadOperation;
}

namespace Nuvra::Module::Popup {

// The first scene's start: connectivity probe, server client, the intro
// video, and the next scene loaded behind it ("Policy" until the user has
// consented, the lobby afterwards). The video's end moves on to that scene.
class IntroVideo : public plat::Component {
 public:
  static constexpr float VIDEO_END_WAIT_TIME = 0.4f;
  static constexpr const char* POLICY_SCENE = "Policy";

  std::shared_ptr<plat::SceneLoadOperation> currentLoadSceneAsync;

  void OnIntroVideoFinish();
  plat::Task CPlayNextScene();

  // "Policy" or the lobby, by the stored consent.
  static std::string NextSceneName();
  bool IsPlayingNextScene() const { return _playing; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onStart() override;

 private:
  plat::Connection videoEnd_;
  bool _playing = false;
};

}  // namespace Nuvra::Module::Popup
