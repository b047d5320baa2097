/*
 * Sets or fades the drawing order, layer and alpha of an object or its children. Where a FrameClip
 * and a sprite share an object, the clip is the one changed, and the sprite is left to it. The
 * child methods therefore make separate passes over sprites and clips. FadeChildren tags its
 * tweens with the object passed in, which is how Kill and the next FadeChildren find them.
 */
#include "app/util/NuvraExtensionMethod.h"

#include "platform/clip/FrameClip.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIGraphic.h"

namespace Nuvra::Module::Core {
namespace {

// Sprites that only show a clip's frames are left to the clip.
bool drawsForClip(const plat::Sprite& s) { return s.object().get<plat::FrameClip>() != nullptr; }

}  // namespace

void NuvraExtensionMethod::SetTextureOrder(plat::SceneObject& obj, int order) {
  // The clip is tried first; an object with neither a clip nor a sprite throws.
  if (auto* clip = obj.get<plat::FrameClip>()) clip->setSortingOrder(order);
  else if (auto* sprite = obj.get<plat::Sprite>()) sprite->sortingOrder = order;
  else throw std::invalid_argument(NO_ORDER_TARGET);
}

void NuvraExtensionMethod::SetAlpha(plat::SceneObject& obj, float alpha) {
  if (auto* clip = obj.get<plat::FrameClip>()) SetAlpha(*clip, alpha);
  else if (auto* sprite = obj.get<plat::Sprite>()) SetAlpha(*sprite, alpha);
  else throw std::invalid_argument(NO_ALPHA_TARGET);
}

void NuvraExtensionMethod::SetAlpha(plat::Sprite& s, float alpha) { s.color.a = alpha; }

// Only alpha changes; the tint's red, green and blue are carried over.
void NuvraExtensionMethod::SetAlpha(plat::FrameClip& clip, float alpha) { clip.setTint(clip.tint().withAlpha(alpha)); }

// Takes effect at once on sprites and clips. UI graphics are not touched here, unlike in
// FadeChildren.
void NuvraExtensionMethod::SetChildrenAlpha(plat::SceneObject& obj, float alpha) {
  std::vector<plat::Sprite*> sprites;
  obj.getAllInChildren(sprites, true);
  for (auto* s : sprites)
    if (!drawsForClip(*s)) SetAlpha(*s, alpha);
  std::vector<plat::FrameClip*> clips;
  obj.getAllInChildren(clips, true);
  for (auto* c : clips) SetAlpha(*c, alpha);
}

void NuvraExtensionMethod::SetLayer(plat::SceneObject& obj, const std::string& layerName) {
  std::vector<plat::Sprite*> sprites;
  obj.getAllInChildren(sprites, true);
  for (auto* s : sprites)
    if (!drawsForClip(*s)) s->setSortingLayer(layerName);
  std::vector<plat::FrameClip*> clips;
  obj.getAllInChildren(clips, true);
  for (auto* c : clips) c->setSortingLayer(layerName);
}

void NuvraExtensionMethod::FadeChildren(plat::SceneObject& obj, float alpha, float fadeTime) {
  // Ends an earlier fade first, or two tweens would drive the same alpha towards different values.
  // Other tweens tagged with this object end too.
  plat::killTweens(&obj);
  std::vector<plat::Sprite*> sprites;
  obj.getAllInChildren(sprites, true);
  for (auto* s : sprites) {
    // The clip pass below fades what this sprite shows.
    if (drawsForClip(*s)) continue;
    // The end colour is the present one with a new alpha, and kAxisW limits the tween to that
    // component. Each tween starts from its own sprite's alpha, so children with different values
    // all arrive together after fadeTime.
    plat::tweenColor(
        s, [](const plat::Sprite& x) { return x.color; }, [](plat::Sprite& x, plat::Color c) { x.color = c; },
        s->color.withAlpha(alpha), fadeTime, plat::kAxisW)
        .tag(&obj);
  }
  std::vector<plat::UIGraphic*> graphics;  // UI images and texts
  obj.getAllInChildren(graphics, true);
  for (auto* g : graphics) {
    plat::tweenColor(
        g, [](const plat::UIGraphic& x) { return x.color; }, [](plat::UIGraphic& x, plat::Color c) { x.color = c; },
        g->color.withAlpha(alpha), fadeTime, plat::kAxisW)
        .tag(&obj);
  }
  std::vector<plat::FrameClip*> clips;
  obj.getAllInChildren(clips, true);
  for (auto* c : clips) {
    // A clip's colour is reached through tint() and setTint() instead of a plain field, hence the
    // different accessors.
    plat::tweenColor(
        c, [](const plat::FrameClip& x) { return x.tint(); }, [](plat::FrameClip& x, plat::Color t) { x.setTint(t); },
        c->tint().withAlpha(alpha), fadeTime, plat::kAxisW)
        .tag(&obj);
  }
}

void NuvraExtensionMethod::Kill(plat::SceneObject& obj) { plat::killTweens(&obj); }

void NuvraExtensionMethod::Fade(plat::FrameClip& clip, float alpha, float fadeTime) {
  plat::tweenColor(
      &clip, [](const plat::FrameClip& x) { return x.tint(); }, [](plat::FrameClip& x, plat::Color t) { x.setTint(t); },
      clip.tint().withAlpha(alpha), fadeTime, plat::kAxisW);
}

float NuvraExtensionMethod::GetTime(const plat::FrameClip& clip, int frameCount) {
  const float rate = clip.frameRate();
  // 12 frames at a rate of 24 last 0.5 seconds; a rate of zero or less gives 0 instead of a
  // division by zero.
  return rate > 0 ? frameCount / rate : 0.0f;
}

void NuvraExtensionMethod::ScaleAnimation(plat::SceneObject& transform) {
  // Jumps to 0.7 at once, then grows to 1 in 0.3 seconds; OutBack overshoots slightly before
  // settling. The end scale is 1 whatever the object had before.
  transform.setLocalScale({0.7f, 0.7f, 1});
  plat::scaleTo(&transform, plat::Vec3(1, 1, 1), 0.3f).ease(plat::Ease::OutBack);
}

}  // namespace Nuvra::Module::Core
