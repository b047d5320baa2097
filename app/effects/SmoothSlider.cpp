/*
 * Fills a slider over several frames. Each accepted AddProgress starts its own sequence, so
 * charges that overlap add up on the same slider.
 */
#include "app/effects/SmoothSlider.h"

#include "platform/core/World.h"
#include "platform/ui/Slider.h"

namespace Saporina {

void SmoothSlider::onCreate() { Slider = get<plat::Slider>(); }

float SmoothSlider::Value() const { return Slider ? Slider->value() : 0.0f; }

bool SmoothSlider::IsFull() const { return Slider && Slider->value() >= Slider->maxValue(); }

void SmoothSlider::AddProgress(float addTo, float time) {
  if (!Slider || IsFull() || !(addTo > 0)) return;
  startSequence(CCharge(addTo, time));
}

plat::Task SmoothSlider::CCharge(float addTo, float time) {
  // A zero or negative time fills the whole amount in the first step.
  const float speed = time > 0 ? addTo / time : 0;
  float charged = 0;
  while (charged < addTo) {
    // For example, 0.6 over 0.3 s gives a speed of 2, so a frame of 0.03 s adds 0.06.
    const float step = speed > 0 ? speed * world().time.deltaTime : addTo;
    charged += step;
    if (!Slider) co_return;
    Slider->setValue(Slider->value() + step);
    if (IsFull()) {
      // Another charge still running could find the bar full and raise the event again, so all are
      // stopped first.
      stopAllSequences();
      onFullCharged.raise();
      co_return;
    }
    co_await plat::nextFrame();
  }
}

}  // namespace Saporina
