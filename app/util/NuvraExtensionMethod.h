#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Random.h"

namespace plat {
class SceneObject;
class Sprite;
class FrameClip;
}  // namespace plat

namespace Nuvra::Module::Core {

// Small shared operations on lists, objects, sprites and frame clips.
struct NuvraExtensionMethod {
  // Fisher-Yates in place; a list of fewer than two elements draws nothing.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i + 1 < n; ++i) {
      const int j = plat::Random::range(i, n);
      std::swap(list[i], list[j]);
    }
  }
  // An empty list is a caller error.
  template <class T>
  static const T& SelectRandom(const std::vector<T>& list) {
    if (list.empty()) throw std::invalid_argument("SelectRandom on an empty list");
    return list[static_cast<std::size_t>(plat::Random::range(0, static_cast<int>(list.size())))];
  }

  // A frame clip is asked first: its sprite only draws the clip's frames.
  // Objects with neither fail with std::invalid_argument.
  static void SetTextureOrder(plat::SceneObject& obj, int order);
  static void SetAlpha(plat::SceneObject& obj, float alpha);
  static void SetAlpha(plat::Sprite& spriteRenderer, float alpha);
  static void SetAlpha(plat::FrameClip& clip, float alpha);
  // Over the whole subtree, inactive objects included.
  static void SetChildrenAlpha(plat::SceneObject& obj, float alpha);
  static void SetLayer(plat::SceneObject& obj, const std::string& layerName);
  // Kills the tweens tagged with obj, then fades every sprite, clip tint, UI
  // image and UI text of the subtree, each tween tagged with obj.
  static void FadeChildren(plat::SceneObject& obj, float alpha, float fadeTime);
  static void Kill(plat::SceneObject& obj);
  static void Fade(plat::FrameClip& clip, float alpha, float fadeTime);
  static float GetTime(const plat::FrameClip& clip, int frameCount);
  // Pop-in: scale 0.7 → 1 over 0.3 s, out-back.
  static void ScaleAnimation(plat::SceneObject& transform);

  static constexpr const char* NO_ORDER_TARGET = "order를 설정할 컴포턴트가 없습니다.";
  static constexpr const char* NO_ALPHA_TARGET = "alpha를 설정할 컴포턴트가 없습니다.";
};

}  // namespace Nuvra::Module::Core
