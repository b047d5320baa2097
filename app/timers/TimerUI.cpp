/*
 * Compares the timer's whole seconds with those last shown and rewrites the label when they
 * differ.
 */
#include "app/timers/TimerUI.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

std::string TimerUI::Format(float seconds) {
  int whole = seconds > 0 ? plat::floorToInt(seconds) : 0;
  char buf[16];
  // 75.9 seconds gives "01:15"; minutes are not folded into hours, so 3600 gives "60:00".
  std::snprintf(buf, sizeof buf, "%02d:%02d", whole / 60, whole % 60);
  return buf;
}

void TimerUI::onFrame() {
  Timer* t = timer.get();
  plat::Text* label = timerText.get();
  if (!t || !label) return;
  const int whole = t->CurTime > 0 ? plat::floorToInt(t->CurTime) : 0;
  // An empty label is filled even if the second is unchanged.
  if (whole == shown_ && !label->text.empty()) return;
  shown_ = whole;
  label->setText(Format(t->CurTime));
}

}  // namespace Nuvra::Module::Core
