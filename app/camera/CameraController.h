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
// bottom), gliding to a new ratio over a few frames. It also sizes the view so
// that the safe area (what a child must see or touch, centred on the camera)
// is always inside it: on screens narrower than the safe area the view grows
// taller instead of cutting the sides. It follows window resizes.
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
  // World size always shown, centred on the camera; (0, 0): the 16:9 view at
  // the author's view height (17.8 x 10 units at orthographic size 5). The
  // view keeps the author's height wherever that shows the safe area's width,
  // and grows taller on narrower screens.
  plat::Vec2 safeArea{0, 0};

  // Screen width / height in pixels (the render output of the current world).
  static float DeviceRatio();
  // World size of the full screen at the main camera's view height (10 units
  // unless the safe area made the view taller).
  static plat::Vec2 DeviceCameraSize();
  // The orthographic size that shows `safe` in a view of aspect `viewAspect`,
  // never smaller than the author's size.
  static float FittedSize(plat::Vec2 safe, float viewAspect, float authorSize = ORTHOGONAL_CAMERA_SIZE);
  plat::Vec2 CameraSize() const;

  void SetAspectRatio(ECameraAspectRatio aspect);
  void SetAspectRatio(float setBy);

  // The viewport for a shown ratio on a screen of aspect `screenAspect`
  // inside `origin`, anchored at `anchor`.
  static plat::Rect FitViewport(float ratio, float screenAspect, plat::Rect origin, plat::Vec2 anchor);
  // Applies FitViewport for the current ratio to the camera, then sizes the view.
  void FitViewport();
  // Sizes the view for the camera's present viewport (FittedSize).
  void FitSize();

  // Scene-file fields of this component and of its companions (aspect setter,
  // canvas camera binding, platform shift).
  static void RegisterTypes(plat::TypeRegistry& r);

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  // Which request the target follows when the screen changes shape.
  enum class Follow : std::uint8_t { Screen, DeviceCapped, Fixed };
  Follow _follow = Follow::Screen;
  plat::Vec2 _screen{0, 0};
  float _authorSize = ORTHOGONAL_CAMERA_SIZE;
};

}  // namespace Nuvra::Module::Core
