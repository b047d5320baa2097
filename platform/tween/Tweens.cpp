/*
 * Builds tween definitions for scene objects and hands them to the tween system of the object's
 * world. The public calls pick a property, a target value and a label for log lines; shared
 * helpers fill a TweenDef from them, and tween_detail::start() checks it before the system creates
 * the tween. Delayed calls, sequences and the group calls have no object to take a world from, so
 * they use TweenSystem::current(). With no system, making a tween or sequence logs an error and
 * returns an empty handle, while the group calls quietly return 0.
 */
#include "platform/tween/Tweens.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace plat {

namespace tween_detail {
Tween start(TweenSystem* system, TweenDef&& spec, const char* what) {
  // The target is checked before the system because the helpers below pass a null system along
  // with a null object; in the other order a missing object would be logged as a missing tween
  // system. A spec whose property is None needs no target.
  if (!spec.object && !spec.component && spec.property != TweenProperty::None) {
    Log::error(std::string(what) + ": no object to tween");
    return {};
  }
  if (!system) {
    Log::error(std::string(what) + ": this world has no tween system");
    return {};
  }
  return system->create(std::move(spec));
}
}  // namespace tween_detail

namespace {

Tween transform(SceneObject* obj, TweenProperty property, TweenShape shape, Vec3 to, std::uint8_t mask, float duration,
                const char* what) {
  TweenDef spec;
  spec.property = property;
  spec.shape = shape;
  spec.object = obj;
  spec.to[0] = to.x;
  spec.to[1] = to.y;
  spec.to[2] = to.z;
  spec.mask = mask;
  spec.duration = duration;
  // A rotation is one number in degrees, carried in to[0], so the mask passed in is replaced by
  // the single X channel. For example, rotateTo(obj, 90, 1) gives to = {90, 0, 0}, channels 1 and
  // mask kAxisX.
  if (property == TweenProperty::Rotation || property == TweenProperty::LocalRotation) {
    spec.channels = 1;
    spec.mask = kAxisX;
  }
  // The system comes from the object's own world, which need not be the current one; a null object
  // is not dereferenced here, and start() reports it.
  return tween_detail::start(obj ? TweenSystem::of(obj->world()) : nullptr, std::move(spec), what);
}

constexpr std::uint8_t kXyz = kAxisX | kAxisY | kAxisZ;

Tween jump(SceneObject* obj, TweenProperty property, Vec3 to, float height, int jumps, float duration, const char* what) {
  TweenDef spec;
  spec.property = property;
  spec.shape = TweenShape::Jump;
  spec.object = obj;
  spec.to[0] = to.x;
  spec.to[1] = to.y;
  spec.to[2] = to.z;
  // The jump shape takes its height from amount and its number of jumps from count; mask and
  // channels keep the TweenDef defaults.
  spec.amount = height;
  spec.count = jumps;
  spec.duration = duration;
  return tween_detail::start(obj ? TweenSystem::of(obj->world()) : nullptr, std::move(spec), what);
}

Tween punch(SceneObject* obj, TweenProperty property, Vec3 amount, float duration, int vibrato, float elasticity,
            const char* what) {
  TweenDef spec;
  spec.property = property;
  spec.shape = TweenShape::Punch;
  spec.object = obj;
  // For a punch, to holds the size of the swing, not a value to end at.
  spec.to[0] = amount.x;
  spec.to[1] = amount.y;
  spec.to[2] = amount.z;
  if (property == TweenProperty::LocalRotation) {
    spec.channels = 1;
    spec.mask = kAxisX;
  }
  spec.duration = duration;
  spec.count = vibrato;
  spec.elasticity = elasticity;
  return tween_detail::start(obj ? TweenSystem::of(obj->world()) : nullptr, std::move(spec), what);
}

TweenSystem* currentSystem(const char* what) {
  TweenSystem* s = TweenSystem::current();
  if (!s) Log::error(std::string(what) + ": this world has no tween system");
  return s;
}

}  // namespace

Tween moveTo(SceneObject* obj, Vec3 to, float d) {
  return transform(obj, TweenProperty::Position, TweenShape::Lerp, to, kXyz, d, "moveTo");
}
Tween moveXTo(SceneObject* obj, float x, float d) {
  // The zeros are fillers, not targets: the kAxisX mask limits the tween to x.
  return transform(obj, TweenProperty::Position, TweenShape::Lerp, {x, 0, 0}, kAxisX, d, "moveXTo");
}
Tween moveYTo(SceneObject* obj, float y, float d) {
  return transform(obj, TweenProperty::Position, TweenShape::Lerp, {0, y, 0}, kAxisY, d, "moveYTo");
}
Tween localMoveTo(SceneObject* obj, Vec3 to, float d) {
  return transform(obj, TweenProperty::LocalPosition, TweenShape::Lerp, to, kXyz, d, "localMoveTo");
}
Tween localMoveXTo(SceneObject* obj, float x, float d) {
  return transform(obj, TweenProperty::LocalPosition, TweenShape::Lerp, {x, 0, 0}, kAxisX, d, "localMoveXTo");
}
Tween localMoveYTo(SceneObject* obj, float y, float d) {
  return transform(obj, TweenProperty::LocalPosition, TweenShape::Lerp, {0, y, 0}, kAxisY, d, "localMoveYTo");
}
Tween jumpTo(SceneObject* obj, Vec3 to, float height, int jumps, float d) {
  return jump(obj, TweenProperty::Position, to, height, jumps, d, "jumpTo");
}
Tween localJumpTo(SceneObject* obj, Vec3 to, float height, int jumps, float d) {
  return jump(obj, TweenProperty::LocalPosition, to, height, jumps, d, "localJumpTo");
}
Tween rotateTo(SceneObject* obj, float deg, float d) {
  return transform(obj, TweenProperty::Rotation, TweenShape::Lerp, {deg, 0, 0}, kAxisX, d, "rotateTo");
}
Tween localRotateTo(SceneObject* obj, float deg, float d) {
  return transform(obj, TweenProperty::LocalRotation, TweenShape::Lerp, {deg, 0, 0}, kAxisX, d, "localRotateTo");
}
Tween scaleTo(SceneObject* obj, Vec3 to, float d) {
  return transform(obj, TweenProperty::LocalScale, TweenShape::Lerp, to, kXyz, d, "scaleTo");
}
Tween scaleTo(SceneObject* obj, float s, float d) {
  return transform(obj, TweenProperty::LocalScale, TweenShape::Lerp, {s, s, s}, kXyz, d, "scaleTo");
}

Tween punchPosition(SceneObject* obj, Vec3 p, float d, int vibrato, float elasticity) {
  return punch(obj, TweenProperty::LocalPosition, p, d, vibrato, elasticity, "punchPosition");
}
Tween punchScale(SceneObject* obj, Vec3 p, float d, int vibrato, float elasticity) {
  return punch(obj, TweenProperty::LocalScale, p, d, vibrato, elasticity, "punchScale");
}
Tween punchRotation(SceneObject* obj, float deg, float d, int vibrato, float elasticity) {
  return punch(obj, TweenProperty::LocalRotation, {deg, 0, 0}, d, vibrato, elasticity, "punchRotation");
}

Tween shakePosition(SceneObject* obj, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  TweenDef spec;
  spec.property = TweenProperty::LocalPosition;
  spec.shape = TweenShape::Shake;
  spec.object = obj;
  // Strength is given per axis; strength.z is not read, and the mask keeps the shake to x and y.
  spec.to[0] = strength.x;
  spec.to[1] = strength.y;
  spec.mask = kAxisX | kAxisY;
  spec.duration = d;
  spec.count = vibrato;
  spec.randomness = randomness;
  spec.fadeOut = fadeOut;
  return tween_detail::start(obj ? TweenSystem::of(obj->world()) : nullptr, std::move(spec), "shakePosition");
}

Tween delayedCall(float seconds, TweenCallback cb) {
  TweenSystem* s = currentSystem("delayedCall");
  if (!s) return {};
  TweenDef spec;
  spec.duration = seconds;
  Tween t = s->create(std::move(spec));
  // The tween has no target and only lets time pass. Tweens begin at the next step, so a callback
  // attached after create() is in place before the tween can complete, even with seconds at 0.
  t.onComplete(std::move(cb));
  return t;
}

TweenSequence sequence() {
  TweenSystem* s = currentSystem("sequence");
  return s ? s->createSequence() : TweenSequence{};
}

int killTweens(const TweenTag& tag, bool complete) {
  TweenSystem* s = TweenSystem::current();
  return s ? s->kill(tag, complete) : 0;
}
int pauseTweens(const TweenTag& tag) {
  TweenSystem* s = TweenSystem::current();
  return s ? s->pause(tag) : 0;
}
int playTweens(const TweenTag& tag) {
  TweenSystem* s = TweenSystem::current();
  return s ? s->play(tag) : 0;
}
int restartTweens(const TweenTag& tag) {
  TweenSystem* s = TweenSystem::current();
  return s ? s->restart(tag) : 0;
}
int killAllTweens(bool complete) {
  TweenSystem* s = TweenSystem::current();
  return s ? s->killAll(complete) : 0;
}

}  // namespace plat
