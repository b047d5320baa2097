/*
 * Plays named animations on numbered tracks and shows one picture through the Sprite on the same
 * object. setAnimation() points a track at an entry of the SkeletonData, onFrame() moves every
 * unfinished track on and raises completed, and show() then picks the picture from the highest
 * occupied track or the set-up pose. Tracks hold plain pointers into the data, so they must not
 * outlast it.
 */
#include "platform/clip/SkeletalFigure.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"

namespace plat {

namespace {
// Lives as long as the program, so animationOn() can return a reference to it for a track with no
// animation.
const std::string kNone;
}

Sprite* SkeletalFigure::sprite() const { return object().get<Sprite>(); }

void SkeletalFigure::onCreate() {
  if (!sprite()) object().add<Sprite>();
  setColor(color_);
  show();
}

void SkeletalFigure::onStart() {
  // A track set before play begins wins over the start animation.
  if (startAnimation.empty() || shownTrack()) return;
  setAnimation(0, startAnimation, startLoop);
}

void SkeletalFigure::setData(Asset<SkeletonData> data) {
  data_ = std::move(data);
  // The old tracks point into the former data and must go before anything reads them. data_ is
  // replaced first because clearTracks() redraws, and that has to use the new set-up pose.
  clearTracks();
}

void SkeletalFigure::setData(std::string_view resourceName) {
  registerClipKinds();
  setData(Resources::load<SkeletonData>(resourceName));
}

bool SkeletalFigure::hasAnimation(std::string_view name) const { return data_ && data_->find(name); }

float SkeletalFigure::animationDuration(std::string_view name) const {
  const SkeletonAnimation* a = data_ ? data_->find(name) : nullptr;
  return a ? a->duration : 0;
}

bool SkeletalFigure::setAnimation(int track, std::string_view name, bool loop) {
  if (track < 0 || track >= kMaxTracks) {
    Log::error("skeletal figure \"" + object().name() + "\": no track " + std::to_string(track));
    return false;
  }
  const SkeletonAnimation* a = data_ ? data_->find(name) : nullptr;
  if (!a) {
    Log::error("skeletal figure \"" + object().name() + "\": no animation \"" + std::string(name) + "\"");
    return false;
  }
  Track& t = tracks_[track];
  t.anim = a;
  t.name = std::string(name);
  t.time = 0;
  t.loop = loop;
  t.done = false;
  setupPose_ = false;
  show();
  return true;
}

void SkeletalFigure::clearTrack(int track) {
  if (track < 0 || track >= kMaxTracks) return;
  tracks_[track] = Track{};
  show();
}

void SkeletalFigure::clearTracks() {
  for (auto& t : tracks_) t = Track{};
  show();
}

void SkeletalFigure::setToSetupPose() {
  setupPose_ = true;
  show();
}

const std::string& SkeletalFigure::animationOn(int track) const {
  return track >= 0 && track < kMaxTracks && tracks_[track].anim ? tracks_[track].name : kNone;
}
float SkeletalFigure::trackTime(int track) const {
  return track >= 0 && track < kMaxTracks ? tracks_[track].time : 0;
}
bool SkeletalFigure::isLooping(int track) const {
  return track >= 0 && track < kMaxTracks && tracks_[track].anim && tracks_[track].loop;
}

void SkeletalFigure::setColor(Color c) {
  color_ = c;
  if (Sprite* s = sprite()) s->color = c;
}

const SkeletalFigure::Track* SkeletalFigure::shownTrack() const {
  for (int i = kMaxTracks - 1; i >= 0; --i)
    if (tracks_[i].anim) return &tracks_[i];
  return nullptr;
}

void SkeletalFigure::show() {
  Sprite* s = sprite();
  if (!s) return;
  const Track* t = setupPose_ ? nullptr : shownTrack();
  const Asset<Picture>* pic = nullptr;
  // Only the highest occupied track is considered: if its animation has no frames, the set-up pose
  // is shown and lower tracks are not tried.
  if (t && !t->anim->frames.empty()) {
    float time = t->time;
    // A looping track's time is never wrapped in the track itself, only here: 2.9 s into a 1.2 s
    // loop shows the frame for 0.5 s.
    if (t->loop && t->anim->duration > 0) time = std::fmod(time, t->anim->duration);
    pic = &t->anim->frames[static_cast<std::size_t>(t->anim->frameAt(time))];
  } else if (data_ && data_->setupPose) {
    pic = &data_->setupPose;
  }
  if (!pic) {
    if (s->picture()) s->setPicture(Asset<Picture>{});
  } else if (s->picture().get() != pic->get()) {
    s->setPicture(Asset<Picture>(pic->shared(), std::string()));  // no name: no allocation per frame
  }
}

void SkeletalFigure::onFrame() {
  const float dt = world().time.deltaTime * timeScale;
  // While time stands still nothing is redrawn either, so a set-up pose asked for during a pause
  // stays.
  if (!(dt > 0)) return;
  bool any = false;
  Ref<SkeletalFigure> self(this);
  for (int i = 0; i < kMaxTracks; ++i) {
    Track& t = tracks_[i];
    if (!t.anim) continue;
    // Finished tracks count too, so even a held last frame replaces the set-up pose on the next
    // step.
    any = true;
    if (t.done) continue;
    const float d = t.anim->duration;
    const float before = t.time;
    t.time += dt;
    if (t.loop) {
      // One completion per loop end passed in this step.
      int ends = floorToInt(t.time / d) - floorToInt(before / d);
      // With a 0.5 s loop, going from 0.4 to 1.1 s gives floor(2.2) - floor(0.8) = 2 completions.
      // The cap of 1000 bounds the events from one huge step.
      for (int k = 0; k < ends && k < 1000; ++k) {
        completedName_.assign(t.name);  // a handler may set another animation here
        completed.raise(i, completedName_);
        if (!self) return;
        if (tracks_[i].anim != t.anim || tracks_[i].time != t.time) break;
      }
    } else if (t.time >= d) {
      // Stopping exactly at the duration makes frameAt() give the last frame and trackTime()
      // report the full length.
      t.time = d;
      // Set before the event, so a handler that starts another animation on this track does not
      // have its fresh state overwritten.
      t.done = true;
      completedName_.assign(t.name);
      completed.raise(i, completedName_);
      if (!self) return;
    }
  }
  if (any) setupPose_ = false;
  show();
}

}  // namespace plat
