#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/PointerHandlers.h"

namespace plat {

// A value between minValue and maxValue, always kept inside them (and whole
// when wholeNumbers is set). A press or drag on it sets the value from the
// pointer's place along its rectangle, left to right. fillRect (stretched from
// the left to the value) and handleRect (centred on the value) show it.
class Slider : public Component, public PointerDownHandler, public PointerDragHandler {
 public:
  Event<float> onValueChanged;
  bool interactable = true;
  bool wholeNumbers = false;
  ObjectRef fillRect;
  ObjectRef handleRect;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // A reversed range is put in order. The value is clamped into the new range.
  void setRange(float min, float max);
  void setMinValue(float v) { setRange(v, max_); }
  void setMaxValue(float v) { setRange(min_, v); }

  float value() const { return value_; }
  // Clamps; raises onValueChanged when the stored value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // 0 at the minimum, 1 at the maximum.
  float normalizedValue() const;
  void setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * clamp01(t)); }

  bool isInteractable() const;

  void onPointerDown(const UIPointerEvent& e) override;
  void onPointerDrag(const UIPointerEvent& e) override;

 protected:
  void onCreate() override { updateVisuals(); }

 private:
  float clampValue(float v) const;
  void setFromPointer(const UIPointerEvent& e);
  void updateVisuals();
  float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace plat
