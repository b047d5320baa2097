#pragma once
#include <variant>

#include "platform/clip/ClipAsset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace plat {
class ClipController;
class FrameClip;
class SortingGroup;
class Sprite;
}  // namespace plat

namespace Nuvra::Module::Core {

enum class ERenderType : std::int32_t { None = 0, Sprite = 1, Swf = 2, Skeletal = 3 };

// What a render object may show; filled in by the author.
struct RenderAsset {
  ERenderType renderType = ERenderType::None;
  plat::Asset<plat::ClipAsset> clipAsset;
  plat::Asset<plat::Picture> sprite;

  using AnyAsset = std::variant<std::monostate, plat::Asset<plat::ClipAsset>, plat::Asset<plat::Picture>>;
  // clipAsset for Swf, sprite for Sprite, none otherwise.
  AnyAsset Asset() const;
};

// Lets one object show either a sprite or a frame clip and switch between them.
// A frame clip draws through a sprite on its own object, so the clip is looked
// for first: an object with a clip is a clip object.
class RenderObject : public plat::Component {
 public:
  ERenderType renderType = ERenderType::None;

  plat::Sprite* SpriteRenderer() const;
  plat::FrameClip* Clip() const;
  plat::SortingGroup* Group() const;

  void SetRenderer(const plat::Asset<plat::Picture>& sprite);
  void SetRenderer(const plat::Asset<plat::ClipAsset>& clipAsset);
  // Kind None or Skeletal: the present renderer goes and renderType stays.
  void SetRenderer(const RenderAsset& asset);
  void SetScale(plat::Vec3 scale);
  void SetAlpha(float alpha);

 protected:
  void onCreate() override;

 private:
  void Inspect();
  void RemoveClip();
  void RemoveSprite();
  void MakeSprite(const plat::Asset<plat::Picture>& sprite);
  void MakeClip(const plat::Asset<plat::ClipAsset>& clipAsset);
  bool inspected_ = false;
};

}  // namespace Nuvra::Module::Core
