#pragma once
#include <limits>

#include "app/util/Util.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"

namespace plat {
class Sprite;
}

namespace Nuvra::Module::Core {

// Lets a character cross a background wider than the screen: the character
// walks up to the screen's centre line (world x = 0), then the background
// scrolls under it until one of its edges reaches the screen's edge.
class ConnectTargetToBG {
 public:
  enum class EBGState { LeftBound = 0, Middle = 1, RightBound = 2 };

  plat::ObjectRef targetObject;
  plat::ObjectRef bg;
  // The background's world extent, kept in step with its scrolling.
  Bounds3 bgBounds;
  plat::Vec3 offsetBoundsFromBG{};
  float screenWidth = 0;

  plat::Event<EBGState> onBGStateChanged;

  ConnectTargetToBG(plat::SceneObject* target, plat::SceneObject* background, float width, const Bounds3& bounds)
      : targetObject(target), bg(background), bgBounds(bounds), screenWidth(width) {}

  // Computed from the bounds, never stored.
  EBGState State() const;
  // One horizontal step (positive: to the right).
  void MoveTarget(float distance);
  // Widens the box by append, keeping its near edge where it was relative to the background.
  void AppendBGBounds(plat::Vec3 append);

  // The box a background sprite covers in the world now (depth 0).
  static Bounds3 BoundsOf(const plat::Sprite& background);

  static constexpr float EPSILON = std::numeric_limits<float>::denorm_min();
};

}  // namespace Nuvra::Module::Core
