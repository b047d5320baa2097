#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace plat {
class TypeRegistry;
}

namespace Nuvra::Module::Core {

enum class ECameraAspectRatio : std::int32_t { DeviceRatio = 0, Aspect_16_9 = 1 };

// Keeps the camera's picture at a chosen width / height by shrinking its
// viewport inside the author's viewport (bars at the sides or at top and
// bottom), gliding to a new ratio over a few frames.
class CameraController : public plat::Component {
 public:
  static constexpr float ORTHOGONAL_CAMERA_SIZE = 5.0f;
  static constexpr float MAX_RATIO = 13.0f / 6.0f;  // a 19.5 : 9 screen, the widest ever shown
  static constexpr float RATIO_16_9 = 16.0f / 9.0f;

  float letterboxRate = 5;  // per second
  // Outline colour of the current view in authoring tools (not drawn in the app).
  plat::Color camBorderColor{1, 0, 0, 1};
  float targetRatio = 1;
  float ratio = 1;
  plat::Ref<plat::Camera> cam;
  plat::Rect originViewPort{0, 0, 1, 1};
  plat::Vec2 vectorAnchor{0.5f, 0.5f};

  // Screen width / height in pixels (the render output of the current world).
  static float DeviceRatio();
  // World size of the full screen at the standard view height.
  static plat::Vec2 DeviceCameraSize();
  plat::Vec2 CameraSize() const;

  void SetAspectRatio(ECameraAspectRatio aspect);
  void SetAspectRatio(float setBy);

  // The viewport for a shown ratio on a screen of aspect `screenAspect`
  // inside `origin`, anchored at `anchor`.
  static plat::Rect FitViewport(float ratio, float screenAspect, plat::Rect origin, plat::Vec2 anchor);
  // Applies FitViewport for the current ratio to the camera.
  void FitViewport();

  // Scene-file fields of this component and of its companions (aspect setter,
  // canvas camera binding, platform shift).
  static void RegisterTypes(plat::TypeRegistry& r);

 protected:
  void onCreate() override;
  void onFrame() override;
};

}  // namespace Nuvra::Module::Core
