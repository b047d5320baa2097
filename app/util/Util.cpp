#include "app/util/Util.h"

#include "app/parents/CalmMotion.h"
#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace Nuvra::Module::Core {

bool Util::internetConnection = false;
namespace {
float g_probeTimeout = Util::PROBE_TIMEOUT_SECONDS;
}
void Util::SetProbeTimeoutForTests(float seconds) { g_probeTimeout = seconds > 0 ? seconds : PROBE_TIMEOUT_SECONDS; }
float Util::ProbeTimeout() { return g_probeTimeout; }

void Util::onCreate() {
  PersistentSingleton<Util>::onCreate();
  plat::Image* dark = CreateDarkObj("ScreenSpaceOverlay", 2147483647, 0);
  // Only a picture: a transparent overlay must not swallow the taps meant for popups.
  dark->raycastTarget = false;
  dark->object().setParent(&object(), false);
  fadeDarkObj = dark;
}

// ---------------------------------------------------------------- fade

// isFading is cleared before the end action runs, so an end action that fades
// again starts a fresh sequence; a sequence stopped with its owner counts as idle.
void Util::StartFadeIfIdle() {
  if (isFading && fade_.running()) return;
  fade_ = startSequence(CFade());
}

void Util::FadeOut(float fadeTime, std::function<void()> endAction) {
  fadeTime = CalmMotion::Transition(fadeTime);
  isFadeOut = true;
  fadeSpeed = fadeTime > 0 ? 1.0f / fadeTime : INFINITY;
  fadeEndAction = std::move(endAction);
  StartFadeIfIdle();
}

void Util::FadeIn(float fadeTime, std::function<void()> endAction) {
  fadeTime = CalmMotion::Transition(fadeTime);
  isFadeOut = false;
  fadeSpeed = fadeTime > 0 ? 1.0f / fadeTime : INFINITY;
  fadeEndAction = std::move(endAction);
  StartFadeIfIdle();
}

plat::Task Util::CFade() {
  isFading = true;
  while (true) {
    plat::Image* img = fadeDarkObj.get();
    if (!img) {
      // The overlay is gone (someone destroyed it): nothing to show, but the
      // scene flow waiting on the end action must go on.
      isFading = false;
      std::function<void()> end = std::move(fadeEndAction);
      fadeEndAction = nullptr;
      if (end) end();
      co_return;
    }
    const float step = world().time.deltaTime * fadeSpeed;
    float a = img->color.a + (isFadeOut ? step : -step);
    if (std::isnan(a)) a = img->color.a;  // a zero frame time at an instant fade
    img->color.a = std::clamp(a, 0.0f, 1.0f);
    if ((isFadeOut && img->color.a == 1.0f) || (!isFadeOut && img->color.a == 0.0f)) {
      isFading = false;
      // Taken out first: the action may start the next fade.
      std::function<void()> end = std::move(fadeEndAction);
      fadeEndAction = nullptr;
      if (end) end();
      co_return;
    }
    co_await plat::nextFrame();
  }
}

plat::Image* Util::CreateDarkObj(const std::string& layerName, int order, float darkness) {
  plat::World& w = plat::World::current();
  plat::SceneObject* obj = w.createInactiveObject("Dark Canvas");
  auto* canvas = obj->add<plat::Canvas>();
  canvas->renderMode = plat::CanvasRenderMode::ScreenSpaceCamera;
  canvas->worldCamera = plat::Camera::main(w);
  canvas->setSortingLayer(layerName);
  canvas->sortingOrder = order;
  obj->add<plat::UIRect>()->setStretch();
  auto* img = obj->add<plat::Image>();
  img->color = plat::Color(0, 0, 0, darkness);
  obj->setActive(true);
  return img;
}

// ---------------------------------------------------------------- helpers

plat::Vec2 Util::RandomPointInBounds(const Bounds3& bounds) {
  const plat::Vec3 lo = bounds.min(), hi = bounds.max();
  const float x = plat::Random::range(lo.x, hi.x);
  const float y = plat::Random::range(lo.y, hi.y);
  return {x, y};
}

void Util::ResetForTests() {
  internetConnection = false;
  SetProbeTimeoutForTests(0);
  SetScreenDpiForTests(0);
}

}  // namespace Nuvra::Module::Core
