/*
 * Shows the intro video through the native bridge while the next scene loads, then fades over to
 * that scene. onEnable subscribes to the video's end before onStart asks for the video, so an end
 * reported at once is still caught. The load operation that onStart keeps is the one
 * CPlayNextScene later lets activate.
 */
#include "modules/popup/intro/IntroVideo.h"

#include "app/flow/GameSceneController.h"
#include "app/core/PrefKeys.h"
#include "app/core/ShellPorts.h"
#include "app/util/Util.h"
#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeEvent.h"
#include "modules/native/NativeManager.h"
#include "modules/server/ServerManagerV2.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace Nuvra::Module::Popup {

using Core::ShellPorts;
using Core::Util;
using Native::NativeManager;

std::string IntroVideo::NextSceneName() {
  // A key that was never stored reads as 0, so a first run goes to the policy scene.
  if (ShellPorts::get().getInt(Core::NuvraPrefKeys::privacyPolicy, 0) != 0)
    return Core::GameSceneController::GetLobbySceneName();
  return POLICY_SCENE;
}

void IntroVideo::onEnable() {
  videoEnd_ = NativeManager::NativeEvent()->introVideoEvent.connect(this, &IntroVideo::OnIntroVideoFinish);
}

void IntroVideo::onDisable() { videoEnd_.reset(); }

void IntroVideo::onStart() {
  startSequence(Util::CCheckInternetConnection());
  Server::ServerManagerV2::Instance();
  NativeManager::NativeBridge()->ShowIntroVideo();
  std::string next = NextSceneName();
  plat::SceneLoader* loader = plat::SceneLoader::of(world());
  if (!loader || next.empty()) {
    plat::Log::error("IntroVideo: no scene to go on to");
    return;
  }
  currentLoadSceneAsync = loader->loadAsync(next);
}

void IntroVideo::OnIntroVideoFinish() {
  // The bridge may report more than once; one closing is enough.
  if (_playing) return;
  _playing = true;
  startSequence(CPlayNextScene());
}

plat::Task IntroVideo::CPlayNextScene() {
  co_await plat::seconds(VIDEO_END_WAIT_TIME);
  // Read after the wait: if the bridge ends the video inside ShowIntroVideo, this sequence starts
  // before onStart has stored the operation.
  std::shared_ptr<plat::SceneLoadOperation> op = currentLoadSceneAsync;
  // The callback holds op itself and not this, so it does not need the component once the fade has
  // begun.
  Util::Instance()->FadeOut(Util::DEFAULT_FADE_TIME, [op] {
    auto& ports = ShellPorts::get();
    ports.killAllTweens();
    ports.stopAllSounds();
    if (op) op->allowActivation = true;
    Util::Instance()->FadeIn(Util::DEFAULT_FADE_TIME);
  });
}

}  // namespace Nuvra::Module::Popup
