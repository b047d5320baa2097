#pragma once
#include <vector>

#include "app/flow/GameBase.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace plat {
class Image;
class Sprite;
}  // namespace plat
namespace Saporina {
class SmoothSlider;
}
namespace Nuvra::Module::Core {
class InteractableObject;
class InteractableObjectController;
class SwfSimpleAnimator;
}  // namespace Nuvra::Module::Core

namespace Bramblecove {

// In the dark the crocodile paces to and fro while bats flutter out of their
// roosts. Each tapped bat spins away and its light flies to the crocodile;
// with enough lights the crocodile lights the place up and drives off.
class CrocodileBus_Bat : public Nuvra::Module::Core::GameBase {
 public:
  static constexpr int MAX_BAT_COUNT = 50;
  static constexpr float minBatScale = 0.15f;
  static constexpr float maxBatScale = 0.3f;
  static constexpr float minCrocodilePosX = -4;
  static constexpr float maxCrocodilePosX = 4;
  static constexpr float moveThreshold = 0.1f;
  static constexpr float MAX_STEP = 0.5f;
  static constexpr float STEP_TIME = 0.3125f;
  static constexpr float INTRO_TIME = 3;
  static constexpr float BAT_PROGRESS = 0.02f;
  // The walk clip's frames on which a foot lands.
  static constexpr int STEP_FRAMES[] = {1, 21, 42, 63};

  plat::Ref<Nuvra::Module::Core::SwfSimpleAnimator> crocodile;
  plat::Ref<Nuvra::Module::Core::InteractableObjectController> interactableController;
  plat::ObjectRef batGenPositionParent;
  plat::Ref<Saporina::SmoothSlider> slider;
  plat::Ref<plat::Sprite> partialDarkObj;
  // While the place darkens after the last bat, lights of this picture float in
  // from all round the screen and gather on the crocodile; none without it.
  plat::Asset<plat::Picture> gatherLightSprite;
  static constexpr int GATHER_LIGHT_COUNT = 18;
  // Bats that come out of their roosts, lit, to wave the bus goodbye once it
  // drives off, so the lit place is not empty while the stage ends (children
  // of this, shown then; none without it).
  plat::ObjectRef farewellBats;

  int curBatCount = 0;
  bool crocodileMoveRight = true;
  bool isSuccess = false;

  void Activate() override;
  // The frame-change handler of the walk clip: a step on the landing frames.
  void OnWalkFrameChanged(int frame);
  void SuccessGame();
  // The overlay made by the won sequence (none before).
  plat::Image* DarkOverlay() const;

 protected:
  void onCreate() override;
  void onDisable() override;

 private:
  void Step();
  void OnBatCreated(Nuvra::Module::Core::InteractableObject* bat);
  void OnBatTouched(Nuvra::Module::Core::InteractableObject* bat);
  void GatherLights(float during);
  void WaveGoodbye();
  plat::Task CStart();
  plat::Task CSuccess();

  plat::ObjectRef walkClip_;  // the object of the walk clip's player
  plat::Connections subscriptions_;
  plat::Ref<plat::Image> dark_;
  std::vector<plat::Vec3> genPositions_;
};

}  // namespace Bramblecove
