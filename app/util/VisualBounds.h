#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace Nuvra::Module::Core {

// An author-set hit rectangle on an object, in the object's local units. The
// object's rotation and its parents' scale are ignored.
class VisualBounds : public plat::Component {
 public:
  plat::Vec2 offset{0, 0};
  plat::Vec2 scale{1, 1};
  bool showGizmo = true;
  plat::Color borderColor{0, 0, 1, 1};

  plat::Vec2 WorldOffset() const;
  plat::Vec2 WorldScale() const;
  plat::Vec2 Center() const;
  // Edges count as inside; z is ignored.
  bool Contains(plat::Vec3 point) const;
};

// Moves that fit one object's bounds onto another's, as tweens.
struct VisualBoundsExtentions {
  // Scales to fit inside destination (aspect kept) and centres on it.
  static void MoveTo(VisualBounds& bounds, const VisualBounds& destination, float moveTime, plat::Ease ease);
  // Puts the rectangle's centre on destination.
  static void MoveTo(VisualBounds& bounds, plat::Vec2 destination, float moveTime);

  // The end pose of the fitting move: the factor and the target position.
  struct Fit {
    float k = 1;
    plat::Vec3 scale{};
    plat::Vec3 position{};
  };
  static Fit FitInto(const VisualBounds& bounds, const VisualBounds& destination);
};

}  // namespace Nuvra::Module::Core
