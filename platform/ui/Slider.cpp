/*
 * Turns presses and drags into a value and shows that value by moving anchors. Both pointer
 * handlers go through setFromPointer, which maps the position to a share of the rectangle's width.
 * The result is clamped and stored first, then the visuals follow, and listeners are told last.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/UIRect.h"
#include "platform/core/World.h"

namespace plat {

float Slider::clampValue(float v) const {
  // std::clamp would let NaN through, as comparisons with it are false.
  if (std::isnan(v)) v = min_;
  v = std::clamp(v, min_, max_);
  if (wholeNumbers) v = std::round(v);
  // Rounding can leave the range again: with a maximum of 2.5, 2.5 rounds to 3 and comes back to
  // 2.5 here, so a fractional limit wins over wholeNumbers.
  return std::clamp(v, min_, max_);
}

void Slider::setRange(float min, float max) {
  if (min > max) std::swap(min, max);
  min_ = min;
  max_ = max;
  setValue(value_);
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
  updateVisuals();
}

void Slider::setValue(float v) {
  float before = value_;
  setValueWithoutNotify(v);
  // Compared after clamping, so dragging on past a limit raises nothing.
  if (value_ != before) onValueChanged.raise(value_);
}

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

bool Slider::isInteractable() const { return interactable && UIGroup::groupsAllowInteraction(object()); }

void Slider::updateVisuals() {
  float t = normalizedValue();
  if (SceneObject* f = fillRect.get())
    if (auto* r = f->get<UIRect>()) r->setAnchors({0, r->anchorMin().y}, {t, r->anchorMax().y});
  if (SceneObject* h = handleRect.get())
    if (auto* r = h->get<UIRect>()) r->setAnchors({t, r->anchorMin().y}, {t, r->anchorMax().y});
}

void Slider::setFromPointer(const UIPointerEvent& e) {
  if (!e.isPrimary() || !isInteractable()) return;
  auto* r = get<UIRect>();
  Canvas* c = object().getInParent<Canvas>();
  if (!r || !c) return;
  Vec2 out;
  if (!c->screenToOutput(e.position, out, false)) return;
  Vec2 local = object().worldToLocal().apply(out);
  Rect lr = r->localRect();
  if (lr.w <= 0) return;
  setNormalizedValue((local.x - lr.x) / lr.w);
}

void Slider::onPointerDown(const UIPointerEvent& e) { setFromPointer(e); }
void Slider::onPointerDrag(const UIPointerEvent& e) { setFromPointer(e); }

}  // namespace plat
