/*
 * Splits each horizontal step between the character and the background. A step that stays on one
 * side of x = 0 moves the character; one that would cross it scrolls the background the other way,
 * unless the background has reached its edge on that side.
 */
#include "app/kits/movement/ConnectTargetToBG.h"

#include "platform/render/Sprite.h"

namespace Nuvra::Module::Core {

ConnectTargetToBG::EBGState ConnectTargetToBG::State() const {
  const float half = screenWidth / 2;
  if (bgBounds.min().x > -half) return EBGState::LeftBound;
  if (bgBounds.max().x < half) return EBGState::RightBound;
  return EBGState::Middle;
}

void ConnectTargetToBG::MoveTarget(float distance) {
  plat::SceneObject* target = targetObject.get();
  if (!target) return;
  const plat::Vec3 p = target->position();
  const float x = p.x;
  // The product is negative only when the step would cross the centre: from -2 by 1 gives 2, so
  // the character walks, but from -0.5 by 1 gives -0.25.
  if (x * (x + distance) >= 0) {
    target->setPosition({x + distance, p.y, p.z});
    return;
  }
  const EBGState before = State();
  if ((before == EBGState::LeftBound && distance < -EPSILON) ||
      (before == EBGState::RightBound && distance > EPSILON)) {
    target->setPosition({x + distance, p.y, p.z});
  } else {
    if (plat::SceneObject* b = bg.get()) {
      const plat::Vec3 bp = b->position();
      b->setPosition({bp.x - distance, bp.y, bp.z});
    }
    // State reads these bounds, so they must move along with the background.
    bgBounds.center.x -= distance;
  }
  const EBGState after = State();
  if (after != before) onBGStateChanged.raise(after);
}

Bounds3 ConnectTargetToBG::BoundsOf(const plat::Sprite& background) {
  const plat::Rect r = background.worldBounds();
  return {plat::Vec3(r.x + r.w / 2, r.y + r.h / 2, 0), plat::Vec3(r.w, r.h, 0)};
}

void ConnectTargetToBG::AppendBGBounds(plat::Vec3 append) {
  bgBounds.size += append;
  offsetBoundsFromBG += append / 2;
  const plat::Vec3 origin = bg ? bg->position() : plat::Vec3{};
  bgBounds.center = origin + offsetBoundsFromBG;
}

}  // namespace Nuvra::Module::Core
