#pragma once
// Handles to tweens and tween sequences. A handle is a generation-checked id
// into the current world's tween pool: once the tween completed or was
// killed, every call on its handle does nothing and queries read false.
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InlineFunction.h"
#include "platform/tween/TweenTag.h"

namespace plat {

enum class LoopType : std::uint8_t {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every second loop runs backwards
  Incremental,  // each loop starts where the last one ended
};

// A loop count of this size (or any negative count) means endless.
constexpr int kLoopForever = 2147483647;

struct TweenKey {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: none
  bool sequence = false;
  bool isNone() const { return generation == 0; }
  bool operator==(const TweenKey&) const = default;
};

namespace tween_detail {
void setDelay(TweenKey k, float seconds);
void setLoops(TweenKey k, int count, LoopType type);
void setTag(TweenKey k, const TweenTag& tag);
void setUnscaled(TweenKey k, bool unscaled);
void setLink(TweenKey k, const SceneObject* obj);
void setOnComplete(TweenKey k, TweenCallback cb);
void setOnStepComplete(TweenKey k, TweenCallback cb);
void setOnKill(TweenKey k, TweenCallback cb);
void kill(TweenKey k, bool complete);
void pause(TweenKey k);
void play(TweenKey k);
void restart(TweenKey k);
bool isActive(TweenKey k);
bool isPlaying(TweenKey k);
int completedLoops(TweenKey k);
}  // namespace tween_detail

// Operations shared by tweens and sequences. Setters return the handle so
// they chain; configure a tween before adding it to a sequence.
template <class Self>
class TweenControls {
 public:
  TweenKey key() const { return key_; }
  // The tween exists (not completed, not killed).
  bool active() const { return tween_detail::isActive(key_); }
  // Exists and is not paused.
  bool playing() const { return tween_detail::isPlaying(key_); }
  explicit operator bool() const { return active(); }
  int completedLoops() const { return tween_detail::completedLoops(key_); }

  // Seconds before it starts; counted once, not before every loop.
  Self& delay(float seconds) { tween_detail::setDelay(key_, seconds); return self(); }
  // count 1 plays once; kLoopForever (or a negative count) loops until killed.
  Self& loops(int count, LoopType type = LoopType::Restart) { tween_detail::setLoops(key_, count, type); return self(); }
  Self& tag(const TweenTag& t) { tween_detail::setTag(key_, t); return self(); }
  // Runs on real frame time, ignoring the world's time scale.
  Self& unscaled(bool on = true) { tween_detail::setUnscaled(key_, on); return self(); }
  // Killed (without completing) once this object is destroyed.
  Self& link(const SceneObject* obj) { tween_detail::setLink(key_, obj); return self(); }
  Self& onComplete(TweenCallback cb) { tween_detail::setOnComplete(key_, std::move(cb)); return self(); }
  // After every loop, the last one included.
  Self& onStepComplete(TweenCallback cb) { tween_detail::setOnStepComplete(key_, std::move(cb)); return self(); }
  // When it ends without completing: killed, by tag, by kill-all, or its target gone.
  Self& onKill(TweenCallback cb) { tween_detail::setOnKill(key_, std::move(cb)); return self(); }

  // complete: jump to the end values first and call onComplete.
  void kill(bool complete = false) { tween_detail::kill(key_, complete); }
  void complete() { tween_detail::kill(key_, true); }
  void pause() { tween_detail::pause(key_); }
  void play() { tween_detail::play(key_); }
  // Back to its start values and its delay; plays even if it was paused.
  void restart() { tween_detail::restart(key_); }

 protected:
  TweenControls() = default;
  explicit TweenControls(TweenKey k) : key_(k) {}
  Self& self() { return static_cast<Self&>(*this); }
  TweenKey key_;
};

class Tween : public TweenControls<Tween> {
 public:
  Tween() = default;
  explicit Tween(TweenKey k) : TweenControls(k) {}
  Tween& ease(Ease e);
  // The end value is an offset from the value at the start.
  Tween& relative(bool on = true);
  bool operator==(const Tween& o) const { return key_ == o.key_; }
};

class TweenSequence : public TweenControls<TweenSequence> {
 public:
  TweenSequence() = default;
  explicit TweenSequence(TweenKey k) : TweenControls(k) {}
  // At the end of the sequence so far.
  TweenSequence& append(Tween t);
  // Starts together with the tween added last.
  TweenSequence& join(Tween t);
  // At a time from the sequence's start; the sequence lengthens to fit.
  TweenSequence& insert(float at, Tween t);
  TweenSequence& appendInterval(float seconds);
  TweenSequence& appendCallback(TweenCallback cb);
  TweenSequence& insertCallback(float at, TweenCallback cb);
  // Length of one loop in seconds.
  float duration() const;
  bool operator==(const TweenSequence& o) const { return key_ == o.key_; }
};

}  // namespace plat
