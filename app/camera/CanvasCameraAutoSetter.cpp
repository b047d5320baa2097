#include "app/camera/CanvasCameraAutoSetter.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace Nuvra::Module::Core {

void CanvasCameraAutoSetter::SetCamera() {
  auto* canvas = get<plat::Canvas>();
  if (!canvas) {
    plat::Log::error("CanvasCameraAutoSetter on \"" + object().name() + "\" has no canvas on its object");
    return;
  }
  canvas->renderMode = plat::CanvasRenderMode::ScreenSpaceCamera;
  // Without a main camera yet, the canvas keeps following whichever becomes main.
  canvas->worldCamera = plat::Ref<plat::Camera>(plat::Camera::main(world()));
}

}  // namespace Nuvra::Module::Core
