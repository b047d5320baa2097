/*
 * Keeps a clip, a frame index and the look settings, and mirrors them onto the Sprite of the same
 * object. The values stored here are the lasting ones: setters save first and then update the
 * sprite if there is one, and apply() writes everything again. The picture itself is set in
 * showFrame(), which ClipController calls as it plays.
 */
#include "platform/clip/FrameClip.h"

#include <algorithm>

#include "platform/clip/ClipController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"

namespace plat {

Sprite* FrameClip::sprite() const { return object().get<Sprite>(); }

void FrameClip::onCreate() {
  if (!sprite()) object().add<Sprite>();
  // Brings over whatever was set before the Sprite existed.
  apply();
}

void FrameClip::setClip(Asset<ClipAsset> clip) {
  clip_ = std::move(clip);
  frame_ = 0;
  apply();
  // Comes last, so the controller reads the new clip's loop setting and not the old one's.
  if (auto* player = object().get<ClipController>()) player->clipChanged();
}

void FrameClip::setClip(std::string_view resourceName) {
  registerClipKinds();
  setClip(Resources::load<ClipAsset>(resourceName));
}

void FrameClip::setTint(Color tint) {
  tint_ = tint;
  if (Sprite* s = sprite()) s->color = tint;
}

void FrameClip::setSortingLayer(std::string name) {
  sortingLayer_ = std::move(name);
  if (Sprite* s = sprite()) s->setSortingLayer(sortingLayer_);
}

void FrameClip::setSortingOrder(int order) {
  sortingOrder_ = order;
  if (Sprite* s = sprite()) s->sortingOrder = order;
}

bool FrameClip::showFrame(int frame) {
  const int n = frameCount();
  // The order of the two clamps covers an empty clip: n = 0 makes any frame from 0 up into -1, and
  // the next line brings it back to 0.
  if (frame >= n) frame = n - 1;
  if (frame < 0) frame = 0;
  bool changed = frame != frame_;
  frame_ = frame;
  if (Sprite* s = sprite()) {
    if (n == 0) {
      s->setPicture(Asset<Picture>{});
    } else {
      // The sprite gets the picture without its name: copying the name would
      // allocate on every frame change.
      const Asset<Picture>& pic = clip_->frames[static_cast<std::size_t>(frame)];
      if (s->picture().get() != pic.get()) s->setPicture(Asset<Picture>(pic.shared(), std::string()));
    }
  }
  return changed;
}

void FrameClip::decodeAhead(int step, bool loops) const {
  const int n = frameCount();
  if (n <= 1) return;
  // Only a clip that is being seen: frames decoded ahead for a hidden one
  // would wait in memory for a draw that never comes.
  const Picture* shown = clip_->frames[static_cast<std::size_t>(std::clamp(frame_, 0, n - 1))].get();
  if (!shown || !(shown->hasPixels() || shown->heldByTexture())) return;
  for (int k = 1; k <= 2; ++k) {
    int f = frame_ + k * step;
    if (!loops && (f < 0 || f >= n)) break;
    // Adding n before the second remainder keeps backward steps in range, since % keeps the sign:
    // with 5 frames, -1 becomes 4, and 6 becomes 1.
    f = (f % n + n) % n;
    if (const Picture* p = clip_->frames[static_cast<std::size_t>(f)].get()) p->decodeAhead();
  }
}

void FrameClip::apply() {
  Sprite* s = sprite();
  if (!s) return;
  s->color = tint_;
  s->setSortingLayer(sortingLayer_);
  s->sortingOrder = sortingOrder_;
  showFrame(frame_);
}

}  // namespace plat
