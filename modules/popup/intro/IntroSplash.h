#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace Nuvra::Module::Popup {

// The desktop's intro "video": the intro scene's own short animation. While
// splashes are on (a windowed run) it stands behind the bridge's intro
// video and reports its end after duration; otherwise the bridge ends the
// video at once and this only animates.
class IntroSplash : public plat::Component {
 public:
  float duration = 2.0f;

  // Off by default (headless runs and tests); the launcher turns it on for a window.
  static void SetSplashesEnabled(bool enabled);
  static bool SplashesEnabled();
  static void ResetForTests();

 protected:
  void onEnable() override;
  void onDisable() override;
  void onStart() override;

 private:
  plat::Task CReport(std::function<void()> finished);
  plat::Task CAnimate();
  bool installed_ = false;
};

}  // namespace Nuvra::Module::Popup
