/*
 * Pops the object's children in and leaves them bobbing and, while the splash switch is on, gives
 * the desktop plugin a callback that ends the intro after duration seconds. The switch is shared
 * by the whole process and read in onEnable, so it has to be set before the component is enabled.
 */
#include "modules/popup/intro/IntroSplash.h"

#include "modules/native/DesktopPlugin.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Popup {

namespace {
bool& splashesOn() {
  static bool on = false;
  return on;
}
}  // namespace

void IntroSplash::SetSplashesEnabled(bool enabled) { splashesOn() = enabled; }
bool IntroSplash::SplashesEnabled() { return splashesOn(); }
void IntroSplash::ResetForTests() { splashesOn() = false; }

void IntroSplash::onEnable() {
  if (!splashesOn()) return;
  plat::Ref<IntroSplash> self(this);
  // If the component is gone when the plugin calls, the end is reported at once, so the intro
  // still finishes.
  Native::DesktopPlugin::SetIntroSplash([self](std::function<void()> finished) {
    if (IntroSplash* s = self.get()) s->startSequence(s->CReport(std::move(finished)));
    else if (finished) finished();
  });
  installed_ = true;
}

void IntroSplash::onDisable() {
  // Clears the plugin's callback only if this instance set one, so a splash enabled with the
  // switch off leaves it alone.
  if (installed_) Native::DesktopPlugin::SetIntroSplash({});
  installed_ = false;
}

void IntroSplash::onStart() { startSequence(CAnimate()); }

plat::Task IntroSplash::CReport(std::function<void()> finished) {
  co_await plat::seconds(duration);
  if (finished) finished();
}

// Children pop in one after the other, then bob gently.
plat::Task IntroSplash::CAnimate() {
  const std::size_t n = object().childCount();
  for (std::size_t i = 0; i < n; ++i)
    if (plat::SceneObject* c = object().child(i)) {
      plat::Vec3 rest = c->localScale();
      c->setLocalScale({0, 0, 0});
      plat::scaleTo(c, rest, 0.45f).delay(0.12f * static_cast<float>(i)).ease(plat::Ease::OutBack);
    }
  // Lets the last child finish popping in: with 3 children the wait is 0.36 + 0.45 = 0.81 s, and
  // the last one, delayed by 0.24 s, is done at 0.69 s.
  co_await plat::seconds(0.12f * static_cast<float>(n) + 0.45f);
  for (std::size_t i = 0; i < n; ++i)
    if (plat::SceneObject* c = object().child(i))
      plat::localMoveYTo(c, c->localPosition().y + 0.15f, 0.6f)
          .loops(plat::kLoopForever, plat::LoopType::Yoyo)
          .ease(plat::Ease::InOutSine)
          .delay(0.1f * static_cast<float>(i));
}

}  // namespace Nuvra::Module::Popup
