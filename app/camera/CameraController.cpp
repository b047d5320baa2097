/*
 * Turns a requested picture ratio into a viewport and a view height. SetAspectRatio only moves
 * targetRatio; onFrame then brings ratio towards it and refits the camera. onCreate has to come
 * first, as it captures the camera with its authored viewport and size. Fits start from those
 * captured values, not from the last result, so repeated fits do not build up. The viewport is set
 * before the size, because the size depends on the viewport's shape.
 */
#include "app/camera/CameraController.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "app/camera/CameraAspectSetter.h"
#include "app/camera/CanvasCameraAutoSetter.h"
#include "app/camera/PositionByPlatform.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/TypeRegistry.h"

namespace Nuvra::Module::Core {

namespace {
plat::Vec2 screenPixels() {
  if (plat::World::hasCurrent())
    if (auto* rs = plat::World::current().service<plat::RenderSystem>()) return rs->outputSize();
  return {1280, 720};  // the camera's own fallback without a render system
}
}  // namespace

float CameraController::DeviceRatio() {
  plat::Vec2 s = screenPixels();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

plat::Vec2 CameraController::DeviceCameraSize() {
  float height = 2 * ORTHOGONAL_CAMERA_SIZE;
  // Without a CameraController on it, the main camera's own size is ignored and the height stays
  // 10.
  if (plat::World::hasCurrent())
    if (plat::Camera* main = plat::Camera::main(plat::World::current()))
      if (main->get<CameraController>()) height = 2 * main->orthographicSize;
  return {DeviceRatio() * height, height};
}

// With no safe area, author size 5 and a 4:3 view, safe becomes 17.78 x 10 and 17.78 / (2 * 1.333)
// gives 6.67; at 16:9 or wider the result stays 5.
float CameraController::FittedSize(plat::Vec2 safe, float viewAspect, float authorSize) {
  if (!(safe.x > 0) || !(safe.y > 0)) safe = {2 * authorSize * RATIO_16_9, 2 * authorSize};
  float size = std::max(authorSize, safe.y / 2);
  if (viewAspect > 0) size = std::max(size, safe.x / (2 * viewAspect));
  return size;
}

plat::Vec2 CameraController::CameraSize() const {
  float size = cam ? cam->orthographicSize : ORTHOGONAL_CAMERA_SIZE;
  // The width uses targetRatio, so during a glide it is already that of the final picture.
  return {2 * size * targetRatio, 2 * size};
}

void CameraController::SetAspectRatio(ECameraAspectRatio aspect) {
  switch (aspect) {
    case ECameraAspectRatio::Aspect_16_9:
      targetRatio = RATIO_16_9;
      _follow = Follow::Fixed;
      break;
    case ECameraAspectRatio::DeviceRatio:
      // A 20:9 screen (2.22) is capped to 2.17 and so gets narrow bars at the sides.
      targetRatio = std::min(DeviceRatio(), MAX_RATIO);
      _follow = Follow::DeviceCapped;
      break;
    default:
      break;  // other values change nothing
  }
}

void CameraController::SetAspectRatio(float setBy) {
  // A ratio that is not a positive number would collapse the viewport.
  if (!(setBy > 0)) {
    plat::Log::error("CameraController.SetAspectRatio: " + std::to_string(setBy) + " is not a positive ratio; ignored");
    return;
  }
  targetRatio = std::min(setBy, MAX_RATIO);
  _follow = Follow::Fixed;
}

void CameraController::onCreate() {
  cam = plat::Ref<plat::Camera>(get<plat::Camera>());
  if (cam) {
    originViewPort = cam->viewport;
    _authorSize = cam->orthographicSize;
  }
  else plat::Log::error("CameraController on \"" + object().name() + "\" has no camera on its object");
  // Both start equal, so nothing glides at first; a ratio requested before this point is
  // overwritten.
  targetRatio = ratio = DeviceRatio();
  _screen = screenPixels();
  FitSize();
}

void CameraController::onFrame() {
  const plat::Vec2 screen = screenPixels();
  if (screen != _screen) {
    // A resized window or a turned device: the new shape shows at once.
    _screen = screen;
    if (_follow == Follow::Screen) targetRatio = DeviceRatio();
    if (_follow == Follow::DeviceCapped) targetRatio = std::min(DeviceRatio(), MAX_RATIO);
    // A fixed target keeps its value here, but its bars must still be refitted to the new screen.
    ratio = targetRatio;
    FitViewport();
    return;
  }
  if (targetRatio == ratio) return;
  // At rate 5 and a 0.02 s frame, a tenth of the remaining gap closes; the cap at 1 keeps a long
  // frame from overshooting.
  const float next = ratio + (targetRatio - ratio) * std::min(letterboxRate * world().time.deltaTime, 1.0f);
  // Once the step is below float resolution the glide would never end.
  ratio = next == ratio && world().time.deltaTime > 0 ? targetRatio : next;
  FitViewport();
}

plat::Rect CameraController::FitViewport(float ratio, float s, plat::Rect o, plat::Vec2 anchor) {
  if (!(ratio > 0) || !(s > 0)) return o;
  float vw, vh;
  if (ratio >= s) {
    vw = 1;
    vh = s / ratio;  // bars at top and bottom
  } else {
    vw = ratio / s;  // bars at the sides
    vh = 1;
  }
  // Two candidates have the wanted shape: a fills the origin's width, b its height. For 16:9 on a
  // 4:3 screen with a full origin, a is 1 x 0.75 and b is 1.33 x 1, so a is returned, with y at
  // 0.125 for a centred anchor.
  plat::Rect a;
  a.w = o.w;
  a.h = o.w * (vh / vw);
  a.x = o.x;
  a.y = o.y + (o.h - a.h) * anchor.y;
  plat::Rect b;
  b.h = o.h;
  b.w = o.h * (vw / vh);
  b.y = o.y;
  b.x = o.x + (o.w - b.w) * anchor.x;
  auto fits = [&](const plat::Rect& r) { return r.w <= o.w && r.h <= o.h; };
  if (a.w >= b.w && a.h >= b.h) return fits(a) ? a : b;
  return fits(b) ? b : a;
}

void CameraController::FitViewport() {
  if (!cam) return;
  cam->viewport = FitViewport(ratio, DeviceRatio(), originViewPort, vectorAnchor);
  FitSize();
}

void CameraController::FitSize() {
  if (!cam) return;
  const plat::Rect px = cam->pixelRect();
  if (px.w > 0 && px.h > 0) cam->orthographicSize = FittedSize(safeArea, px.w / px.h, _authorSize);
}

void CameraController::RegisterTypes(plat::TypeRegistry& r) {
  r.enumeration<ECameraAspectRatio>("ECameraAspectRatio", {{"DeviceRatio", ECameraAspectRatio::DeviceRatio},
                                                           {"Aspect_16_9", ECameraAspectRatio::Aspect_16_9}});
  r.enumeration<EPlatform>("EPlatform", {{"IOS", EPlatform::IOS}, {"Android", EPlatform::Android}});
  r.component<CameraController>("CameraController")
      .field("letterboxRate", &CameraController::letterboxRate)
      .field("camBorderColor", &CameraController::camBorderColor)
      .field("vectorAnchor", &CameraController::vectorAnchor)
      .field("safeArea", &CameraController::safeArea);
  r.component<CameraAspectSetter>("CameraAspectSetter")
      .field("aspectRatio", &CameraAspectSetter::aspectRatio);
  r.component<CanvasCameraAutoSetter>("CanvasCameraAutoSetter");
  r.component<PositionByPlatform>("PositionByPlatform")
      .field("platform", &PositionByPlatform::platform)
      .field("height", &PositionByPlatform::height);
}

}  // namespace Nuvra::Module::Core
