/*
 * Raises an object once, at creation, when both its own setting and the build platform are
 * Android. A UI rectangle under a canvas that scales with the screen moves by its anchored
 * position; plain objects and rectangles under other canvases move in world space. A platform
 * given to SetBuildPlatform wins over the build setting, but only for components created
 * afterwards.
 */
#include "app/camera/PositionByPlatform.h"

#include <optional>

#include "app/core/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

namespace Nuvra::Module::Core {

namespace {
std::optional<EPlatform>& platformOverride() {
  static std::optional<EPlatform> p;
  return p;
}
}  // namespace

EPlatform PositionByPlatform::BuildPlatform() {
  if (platformOverride()) return *platformOverride();
  return BuildSettings::Get().platform == "IOS" ? EPlatform::IOS : EPlatform::Android;
}
void PositionByPlatform::SetBuildPlatform(EPlatform p) { platformOverride() = p; }
void PositionByPlatform::ResetForTests() { platformOverride().reset(); }

void PositionByPlatform::onCreate() {
  if (platform != EPlatform::Android || BuildPlatform() != EPlatform::Android) return;
  if (auto* rect = get<plat::UIRect>()) {
    plat::Canvas* canvas = object().parent() ? object().parent()->getInParent<plat::Canvas>() : nullptr;
    if (!canvas) {
      plat::Log::error("PositionByPlatform on \"" + object().path() + "\": a UI rectangle outside any canvas is not moved");
      return;
    }
    if (canvas->scaleMode == plat::CanvasScaleMode::ScaleWithScreenSize) {
      // height is in world units of the 10-unit-high view.
      plat::Vec2 p = rect->anchoredPosition();
      // A height of 1 on a canvas with a reference height of 1080 becomes 1 / 10 * 1080 = 108
      // canvas units.
      rect->setAnchoredPosition({p.x, p.y + height / 10.0f * canvas->referenceResolution.y});
      return;
    }
  }
  plat::Vec3 p = object().position();
  object().setPosition({p.x, p.y + height, p.z});
}

}  // namespace Nuvra::Module::Core
