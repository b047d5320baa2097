#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/Singleton.h"
#include "platform/core/Math.h"

namespace plat {
class Camera;
class Collider;
class Picture;
class Image;
}  // namespace plat

namespace Nuvra::Module::Core {

// An axis-aligned 3D box (centre and size), as the random point draw takes it.
struct Bounds3 {
  plat::Vec3 center{};
  plat::Vec3 size{};
  plat::Vec3 min() const { return center - size * 0.5f; }
  plat::Vec3 max() const { return center + size * 0.5f; }
};

// Shared services: the screen fade and dark layers, the connectivity probe,
// the top-collider rule, the main camera and a few small helpers.
class Util : public PersistentSingleton<Util> {
 public:
  static constexpr float DEFAULT_FADE_TIME = 1.0f;
  static constexpr float PROBE_TIMEOUT_SECONDS = 5.0f;

  // --- screen fade
  plat::Ref<plat::Image> fadeDarkObj;
  bool isFading = false;
  bool isFadeOut = false;
  std::function<void()> fadeEndAction;
  float fadeSpeed = 1;

  // A running fade turns around in place; its old end action is dropped.
  void FadeOut(float fadeTime, std::function<void()> endAction = {});
  void FadeIn(float fadeTime, std::function<void()> endAction = {});
  plat::Task CFade();
  // A "Dark Canvas" object: a screen-space canvas on the given sorting layer
  // and order with a full-screen black image of alpha darkness, in the current scene.
  static plat::Image* CreateDarkObj(const std::string& layerName, int order, float darkness);

  // --- connectivity
  static bool internetConnection;
  // The step sequence probes once and reports through callback (may be empty).
  static plat::Task CCheckInternetConnection(std::function<void(bool)> callback = {});
  // Tests shorten the probe's time-out; 0 restores the default.
  static void SetProbeTimeoutForTests(float seconds);
  static float ProbeTimeout();

  // --- hit testing
  static plat::Collider* GetTopColliderOrNull(plat::Vec3 point);
  template <class T>
  static plat::Collider* GetTopColliderOrNull(plat::Vec3 point);
  static plat::Collider* GetTopCollider(const std::vector<plat::Collider*>& colliders, plat::Vec3 point);

  // --- camera and screen
  plat::Camera* MainCamera();
  static float DP2Pixel(float dp);
  // The display's dots per inch; 160 when no display reports one.
  static float ScreenDpi();
  static void SetScreenDpiForTests(float dpi);
  static plat::Vec2 RandomPointInBounds(const Bounds3& bounds);
  // Box-averaged copy of source at size (width, height).
  static std::shared_ptr<plat::Picture> ResizeTexture(const plat::Picture& source, plat::Vec2 size);

  static void ResetForTests();

 protected:
  void onCreate() override;

 private:
  void StartFadeIfIdle();
  static void collidersAt(plat::Vec3 point, std::vector<plat::Collider*>& out);
  static bool hasComponent(plat::Collider* c, bool (*test)(plat::SceneObject&));
  plat::SequenceRef fade_;
  plat::Ref<plat::Camera> _mainCamera;
};

template <class T>
plat::Collider* Util::GetTopColliderOrNull(plat::Vec3 point) {
  std::vector<plat::Collider*> all;
  collidersAt(point, all);
  std::vector<plat::Collider*> kept;
  for (plat::Collider* c : all)
    if (hasComponent(c, [](plat::SceneObject& o) { return o.get<T>() != nullptr; })) kept.push_back(c);
  if (kept.empty()) return nullptr;
  return GetTopCollider(kept, point);
}

}  // namespace Nuvra::Module::Core
