/*
 * Switches one object between a sprite and a frame clip. Inspect() first works out what the object
 * already carries; each SetRenderer then either gives new content to the present component or
 * removes the old components and makes the new kind. renderType records the current kind, and
 * SetScale and SetAlpha act by it.
 */
#include "app/effects/RenderObject.h"

#include <filesystem>

#include "platform/clip/ClipController.h"
#include "platform/clip/FrameClip.h"
#include "platform/core/World.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/Sprite.h"

namespace Nuvra::Module::Core {

namespace {
// The object takes the asset's own name, not its folders.
std::string shortName(const std::string& resourceName) {
  // "icons/star" becomes "star"; an extension, if there is one, stays in the name.
  return std::filesystem::path(resourceName).filename().string();
}
}  // namespace

RenderAsset::AnyAsset RenderAsset::Asset() const {
  switch (renderType) {
    case ERenderType::Swf: return clipAsset;
    case ERenderType::Sprite: return sprite;
    default: return std::monostate{};
  }
}

plat::Sprite* RenderObject::SpriteRenderer() const { return object().get<plat::Sprite>(); }
plat::FrameClip* RenderObject::Clip() const { return object().get<plat::FrameClip>(); }
plat::SortingGroup* RenderObject::Group() const { return object().get<plat::SortingGroup>(); }

void RenderObject::onCreate() { Inspect(); }

void RenderObject::Inspect() {
  // Runs once, from onCreate or from a SetRenderer call that comes earlier; after that the Make
  // methods keep renderType up to date.
  if (inspected_) return;
  inspected_ = true;
  if (!Group()) object().add<plat::SortingGroup>();
  if (Clip()) renderType = ERenderType::Swf;
  else if (SpriteRenderer()) renderType = ERenderType::Sprite;
  else renderType = ERenderType::None;
}

// The sprite goes only together with a clip, so a plain sprite object keeps its sprite here and
// needs RemoveSprite(). Removal is immediate because the caller may add a new Sprite to the same
// object straight after, and SpriteRenderer() must not find the old one.
void RenderObject::RemoveClip() {
  plat::World& w = world();
  if (auto* player = object().get<plat::ClipController>()) w.destroyImmediate(player);
  if (auto* clip = Clip()) {
    w.destroyImmediate(clip);
    // The clip's drawing part.
    if (auto* s = SpriteRenderer()) w.destroyImmediate(s);
  }
}

void RenderObject::RemoveSprite() {
  if (auto* s = SpriteRenderer()) world().destroyImmediate(s);
}

void RenderObject::MakeSprite(const plat::Asset<plat::Picture>& sprite) {
  object().setName(shortName(sprite.name()));
  object().add<plat::Sprite>()->setPicture(sprite);
  renderType = ERenderType::Sprite;
}

void RenderObject::MakeClip(const plat::Asset<plat::ClipAsset>& clipAsset) {
  object().setName(shortName(clipAsset.name()));
  auto* clip = object().add<plat::FrameClip>();
  clip->setClip(clipAsset);
  object().add<plat::ClipController>();
  renderType = ERenderType::Swf;
}

void RenderObject::SetRenderer(const plat::Asset<plat::Picture>& sprite) {
  Inspect();
  // Same kind: only the picture changes, and the object keeps its component and its present name.
  // If the sprite has gone, the code falls through and builds a new one.
  if (renderType == ERenderType::Sprite) {
    if (auto* s = SpriteRenderer()) {
      s->setPicture(sprite);
      return;
    }
  }
  RemoveClip();
  RemoveSprite();
  MakeSprite(sprite);
}

void RenderObject::SetRenderer(const plat::Asset<plat::ClipAsset>& clipAsset) {
  Inspect();
  if (renderType == ERenderType::Swf) {
    if (auto* c = Clip()) {
      c->setClip(clipAsset);
      return;
    }
  }
  RemoveClip();
  RemoveSprite();
  MakeClip(clipAsset);
}

void RenderObject::SetRenderer(const RenderAsset& asset) {
  Inspect();
  switch (asset.renderType) {
    // The overload for the kind does the switch and sets renderType.
    case ERenderType::Sprite: SetRenderer(asset.sprite); return;
    case ERenderType::Swf: SetRenderer(asset.clipAsset); return;
    default:
      RemoveClip();
      RemoveSprite();
      return;
  }
}

void RenderObject::SetScale(plat::Vec3 scale) {
  if (renderType == ERenderType::Sprite || renderType == ERenderType::Swf) object().setLocalScale(scale);
}

void RenderObject::SetAlpha(float alpha) {
  if (renderType == ERenderType::Swf) {
    if (auto* c = Clip()) {
      // The tint is read and written back whole, so its colour survives and only the alpha
      // changes.
      plat::Color t = c->tint();
      t.a = alpha;
      c->setTint(t);
    }
  } else if (renderType == ERenderType::Sprite) {
    if (auto* s = SpriteRenderer()) s->color.a = alpha;
  }
}

}  // namespace Nuvra::Module::Core
