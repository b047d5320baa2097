#pragma once
#include "app/camera/CameraController.h"
#include "platform/core/Component.h"

namespace Nuvra::Module::Core {

// Chooses the picture ratio of its scene: at its first frame it sets it on the
// CameraController of the main camera.
class CameraAspectSetter : public plat::Component {
 public:
  ECameraAspectRatio aspectRatio = ECameraAspectRatio::DeviceRatio;

 protected:
  void onStart() override;
};

}  // namespace Nuvra::Module::Core
