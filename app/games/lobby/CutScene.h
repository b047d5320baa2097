#pragma once
#include "app/flow/GameBase.h"
#include "platform/clip/ClipController.h"
#include "platform/core/Event.h"

namespace Bramblecove {

// A stage that plays one authored frame clip: it completes when the clip
// wraps back to its start, or when a clip played once stops.
class CutScene : public Nuvra::Module::Core::GameBase {
 public:
  static constexpr const char* CutSceneLayerName = "CutScene";
  plat::ClipLoopMode loopMode = plat::ClipLoopMode::Once;

  void Activate() override;
  void Finish();
  plat::ClipController* Controller() const { return controller_.get(); }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  void OnRewound();
  void OnStopped();
  plat::Ref<plat::ClipController> controller_;
  plat::Connections subscriptions_;
};

}  // namespace Bramblecove
