/*
 * Hands the scene's chosen ratio to the CameraController beside the main camera, once; without a
 * main camera or a controller on it, it logs an error and changes nothing.
 */
#include "app/camera/CameraAspectSetter.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace Nuvra::Module::Core {

void CameraAspectSetter::onStart() {
  plat::Camera* main = plat::Camera::main(world());
  CameraController* controller = main ? main->get<CameraController>() : nullptr;
  if (!controller) {
    plat::Log::error("CameraAspectSetter on \"" + object().name() + "\": the main camera has no CameraController");
    return;
  }
  controller->SetAspectRatio(aspectRatio);
}

}  // namespace Nuvra::Module::Core
