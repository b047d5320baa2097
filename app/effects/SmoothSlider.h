#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Sequence.h"

namespace plat {
class Slider;
}

namespace Saporina {

// A progress bar that fills smoothly and reports once when it is full.
class SmoothSlider : public plat::Component {
 public:
  plat::Ref<plat::Slider> Slider;
  plat::Event<> onFullCharged;

  float Value() const;
  // Adds addTo over time seconds of game time; a full bar takes no more.
  void AddProgress(float addTo, float time);
  // For author-wired buttons in dev scenes: addTo over the games' 0.3 s.
  void AddProgressForAuthor(float addTo) { AddProgress(addTo, 0.3f); }

 protected:
  void onCreate() override;

 private:
  plat::Task CCharge(float addTo, float time);
  bool IsFull() const;
};

}  // namespace Saporina
