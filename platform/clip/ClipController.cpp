/*
 * Steps a FrameClip through its frames on scaled time. onFrame() gathers delta time and calls
 * stepOnce() once per full frame period; stepOnce() chooses the next frame or handles the end, and
 * changeFrame() hands the index to the FrameClip and raises the event. An event handler may
 * destroy this component, so code that goes on after a raise tests a Ref to itself first, and a
 * false result passed up means no member may be touched any more.
 */
#include "platform/clip/ClipController.h"

#include "platform/clip/FrameClip.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace plat {

FrameClip* ClipController::clip() const { return object().get<FrameClip>(); }
int ClipController::currentFrame() const {
  FrameClip* c = clip();
  return c ? c->currentFrame() : 0;
}
int ClipController::frameCount() const {
  FrameClip* c = clip();
  return c ? c->frameCount() : 0;
}

void ClipController::setLoopMode(ClipLoopMode mode) {
  loopMode_ = mode;
  // From now on clipChanged() keeps this mode, whatever the clip's own loop setting says.
  loopModeSet_ = true;
}

// Picks up a clip that was set before this controller existed, since FrameClip can only notify a
// controller already on the object.
void ClipController::onCreate() { clipChanged(); }

void ClipController::clipChanged() {
  FrameClip* c = clip();
  if (!loopModeSet_ && c && c->clip()) loopMode_ = c->clip()->loop ? ClipLoopMode::Loop : ClipLoopMode::Once;
  // playing_ is left alone, so a controller that was playing goes on with the new clip.
  elapsed_ = 0;
  finished_ = false;
}

void ClipController::onEnable() {
  if (autoPlay) play(false);
}

int ClipController::firstFrame() const { return direction == ClipDirection::Forward ? 0 : frameCount() - 1; }
int ClipController::lastFrame() const { return direction == ClipDirection::Forward ? frameCount() - 1 : 0; }

bool ClipController::changeFrame(int frame, bool always) {
  FrameClip* c = clip();
  if (!c) return true;
  bool changed = c->showFrame(frame);
  // True here means "still alive", not "changed".
  if (!changed && !always) return true;
  Ref<ClipController> self(this);
  frameChanged.raise(c->currentFrame());
  return static_cast<bool>(self);
}

void ClipController::play(bool rewindFirst) {
  // An empty clip plays too: it starts moving once it is given frames.
  if (frameCount() > 0 && (rewindFirst || finished_)) {
    Ref<ClipController> self(this);
    rewind();
    if (!self) return;
  }
  finished_ = false;
  playing_ = true;
}

void ClipController::stop() {
  if (!playing_) return;
  playing_ = false;
  stopped.raise();
}

void ClipController::rewind() {
  elapsed_ = 0;
  finished_ = false;
  if (frameCount() == 0) return;
  Ref<ClipController> self(this);
  // Raised even when the first frame is already showing; frameChanged follows only if the index
  // really moves.
  rewound.raise();
  if (!self) return;
  changeFrame(firstFrame(), false);
}

void ClipController::gotoFrame(int frame) {
  elapsed_ = 0;
  finished_ = false;
  changeFrame(frame, false);
}

void ClipController::gotoAndPlay(int frame) {
  Ref<ClipController> self(this);
  gotoFrame(frame);
  // gotoFrame() has cleared finished_, so play(false) starts from the chosen frame and does not
  // rewind.
  if (self) play(false);
}

void ClipController::gotoAndStop(int frame) {
  Ref<ClipController> self(this);
  gotoFrame(frame);
  if (self) stop();
}

bool ClipController::stepOnce() {
  const int n = frameCount();
  const int cur = currentFrame();
  if (cur == lastFrame()) {
    if (loopMode_ == ClipLoopMode::Once) {
      // The state is settled before the event, so a handler that calls play() finds finished_ set,
      // rewinds, and is not overwritten afterwards.
      playing_ = false;
      finished_ = true;  // a later play() starts over
      elapsed_ = 0;
      Ref<ClipController> self(this);
      stopped.raise();
      return static_cast<bool>(self);
    }
    Ref<ClipController> self(this);
    rewound.raise();
    if (!self) return false;
    // A one-frame clip "changes" to the same frame on every loop.
    return changeFrame(firstFrame(), n == 1);
  }
  return changeFrame(cur + (direction == ClipDirection::Forward ? 1 : -1), false);
}

void ClipController::onFrame() {
  FrameClip* c = clip();
  if (!playing_ || !c || c->frameCount() == 0) return;
  const float rate = c->frameRate() * rateScale;
  if (!(rate > 0)) return;
  c->decodeAhead(direction == ClipDirection::Backward ? -1 : 1, loopMode_ == ClipLoopMode::Loop);
  elapsed_ += world().time.deltaTime;
  const float period = 1.0f / rate;
  // A long frame passes every frame in between, so no frame event is skipped.
  for (int guard = 0; playing_ && elapsed_ + 1e-6f >= period && guard < 100000; ++guard) {
    // At 10 frames a second, 0.25 s gathered gives two steps and carries 0.05 s over. The small
    // tolerance in the loop test can admit a time just under the period, and the leftover is then
    // set to 0 so it cannot go negative.
    elapsed_ = elapsed_ > period ? elapsed_ - period : 0;
    if (!stepOnce()) return;
  }
}

}  // namespace plat
