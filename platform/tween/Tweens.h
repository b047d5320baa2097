#pragma once
// Making tweens. Each call starts a tween in the object's world that begins
// at the next tween step from the value the property has then. Durations are
// in seconds of scaled frame time unless the tween is made `unscaled()`.
// Without a tween system in the world (see TweenSystem), the calls log an
// error and return a handle that does nothing.
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace plat {

// --- transforms
Tween moveTo(SceneObject* obj, Vec3 to, float duration);
Tween moveXTo(SceneObject* obj, float x, float duration);
Tween moveYTo(SceneObject* obj, float y, float duration);
Tween localMoveTo(SceneObject* obj, Vec3 to, float duration);
Tween localMoveXTo(SceneObject* obj, float x, float duration);
Tween localMoveYTo(SceneObject* obj, float y, float duration);
// Moves to `to` while rising `height` above the straight path `jumps` times.
Tween jumpTo(SceneObject* obj, Vec3 to, float height, int jumps, float duration);
Tween localJumpTo(SceneObject* obj, Vec3 to, float height, int jumps, float duration);
// Degrees about z, interpolated as numbers: 0 → 720 turns twice.
Tween rotateTo(SceneObject* obj, float degrees, float duration);
Tween localRotateTo(SceneObject* obj, float degrees, float duration);
Tween scaleTo(SceneObject* obj, Vec3 to, float duration);
Tween scaleTo(SceneObject* obj, float uniform, float duration);

// Swings the local position (scale, rotation) by `punch` and back, `vibrato`
// swings dying away over the duration, ending where it started. elasticity 0
// never swings back past the start, 1 swings back as far. Added to the value,
// so it combines with other tweens of the object.
Tween punchPosition(SceneObject* obj, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween punchScale(SceneObject* obj, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween punchRotation(SceneObject* obj, float degrees, float duration, int vibrato = 10, float elasticity = 1);
// Jitters the local x and y by up to `strength`, `vibrato` new offsets a
// second, each turning back by 180° give or take up to `randomness` degrees;
// ends where it started. Added to the value like a punch.
Tween shakePosition(SceneObject* obj, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

// --- timing
// Calls `cb` after `seconds` (scaled) in the current world.
Tween delayedCall(float seconds, TweenCallback cb);
TweenSequence sequence();

// --- groups, in the current world
int killTweens(const TweenTag& tag, bool complete = false);
int pauseTweens(const TweenTag& tag);
int playTweens(const TweenTag& tag);
int restartTweens(const TweenTag& tag);
int killAllTweens(bool complete = false);

// --- any float or colour of an object or component
namespace tween_detail {
template <class C>
using TargetBase = std::conditional_t<std::is_base_of_v<Component, C>, Component, SceneObject>;
template <class C>
C* asTarget(void* t) {
  return static_cast<C*>(static_cast<TargetBase<C>*>(t));
}
template <class C>
TweenSystem* systemOf(const C* target) {
  if constexpr (std::is_base_of_v<Component, C>) return TweenSystem::of(target->object().world());
  else return TweenSystem::of(target->world());
}
Tween start(TweenSystem* system, TweenDef&& spec, const char* what);
}  // namespace tween_detail

// get: float(const C&), set: void(C&, float). C is a SceneObject or a component type.
template <class C, class Get, class Set>
Tween tweenFloat(C* target, Get get, Set set, float to, float duration) {
  static_assert(std::is_base_of_v<Component, C> || std::is_same_v<C, SceneObject>);
  if (!target) return tween_detail::start(nullptr, {}, "tweenFloat");
  TweenDef spec;
  spec.property = TweenProperty::Custom;
  if constexpr (std::is_base_of_v<Component, C>) spec.component = target;
  else spec.object = target;
  spec.channels = 1;
  spec.mask = kAxisX;
  spec.to[0] = to;
  spec.duration = duration;
  spec.get = [get](void* t, float* out) { out[0] = get(*tween_detail::asTarget<C>(t)); };
  spec.set = [set](void* t, const float* v) { set(*tween_detail::asTarget<C>(t), v[0]); };
  return tween_detail::start(tween_detail::systemOf(target), std::move(spec), "tweenFloat");
}

// get: Vec3(const C&), set: void(C&, Vec3): sizes, offsets, any vector.
template <class C, class Get, class Set>
Tween tweenVector(C* target, Get get, Set set, Vec3 to, float duration) {
  static_assert(std::is_base_of_v<Component, C> || std::is_same_v<C, SceneObject>);
  if (!target) return tween_detail::start(nullptr, {}, "tweenVector");
  TweenDef spec;
  spec.property = TweenProperty::Custom;
  if constexpr (std::is_base_of_v<Component, C>) spec.component = target;
  else spec.object = target;
  spec.to[0] = to.x;
  spec.to[1] = to.y;
  spec.to[2] = to.z;
  spec.duration = duration;
  spec.get = [get](void* t, float* out) {
    const Vec3 v = get(*tween_detail::asTarget<C>(t));
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
  };
  spec.set = [set](void* t, const float* v) { set(*tween_detail::asTarget<C>(t), Vec3{v[0], v[1], v[2]}); };
  return tween_detail::start(tween_detail::systemOf(target), std::move(spec), "tweenVector");
}

// get: Color(const C&), set: void(C&, Color). `mask` picks the channels
// (kAxisX r, kAxisY g, kAxisZ b, kAxisW a); the others keep their live value.
template <class C, class Get, class Set>
Tween tweenColor(C* target, Get get, Set set, Color to, float duration,
                 std::uint8_t mask = kAxisX | kAxisY | kAxisZ | kAxisW) {
  static_assert(std::is_base_of_v<Component, C> || std::is_same_v<C, SceneObject>);
  if (!target) return tween_detail::start(nullptr, {}, "tweenColor");
  TweenDef spec;
  spec.property = TweenProperty::Custom;
  if constexpr (std::is_base_of_v<Component, C>) spec.component = target;
  else spec.object = target;
  spec.channels = 4;
  spec.mask = mask;
  spec.to[0] = to.r;
  spec.to[1] = to.g;
  spec.to[2] = to.b;
  spec.to[3] = to.a;
  spec.duration = duration;
  spec.get = [get](void* t, float* out) {
    const Color c = get(*tween_detail::asTarget<C>(t));
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
  };
  spec.set = [set](void* t, const float* v) { set(*tween_detail::asTarget<C>(t), Color{v[0], v[1], v[2], v[3]}); };
  return tween_detail::start(tween_detail::systemOf(target), std::move(spec), "tweenColor");
}

// How fade() and colorTo() reach the colour of a C. By default through
// `Color color() const` and `void setColor(Color)`; specialise it for a type
// whose colour is reached another way.
template <class C>
struct ColorAccess {
  static Color get(const C& c) { return c.color(); }
  static void set(C& c, Color v) { c.setColor(v); }
};

// Tweens only the alpha; the colour channels stay as they are meanwhile.
template <class C>
Tween fade(C* target, float alpha, float duration) {
  return tweenColor(
      target, [](const C& c) { return ColorAccess<C>::get(c); }, [](C& c, Color v) { ColorAccess<C>::set(c, v); },
      Color{0, 0, 0, alpha}, duration, kAxisW);
}

template <class C>
Tween colorTo(C* target, Color to, float duration) {
  return tweenColor(
      target, [](const C& c) { return ColorAccess<C>::get(c); }, [](C& c, Color v) { ColorAccess<C>::set(c, v); }, to,
      duration);
}

}  // namespace plat
