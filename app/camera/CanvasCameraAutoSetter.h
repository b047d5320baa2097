#pragma once
#include "platform/core/Component.h"

namespace Nuvra::Module::Core {

// Binds the canvas on its object to the scene's main camera when created.
class CanvasCameraAutoSetter : public plat::Component {
 public:
  void SetCamera();

 protected:
  void onCreate() override { SetCamera(); }
};

}  // namespace Nuvra::Module::Core
