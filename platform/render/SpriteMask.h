#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace plat {

// A shape from a picture's alpha (pixels with alpha above alphaCutoff) that
// masked sprites show inside (or outside). Not drawn itself. It acts on the
// masked sprites of its own innermost sorting group (or, outside any group,
// on masked sprites outside any group); with a custom range only on those
// whose layer and order lie after back and up to front.
class SpriteMask : public Component {
 public:
  SpriteMask() = default;
  explicit SpriteMask(Asset<Picture> picture) : picture_(std::move(picture)) {}

  const Asset<Picture>& picture() const { return picture_; }
  void setPicture(Asset<Picture> picture) { picture_ = std::move(picture); }
  void setPicture(std::string_view resourceName);

  float alphaCutoff = 0.2f;
  bool customRange = false;
  int frontLayer = 0, frontOrder = 0;  // layer values
  int backLayer = 0, backOrder = 0;

  // Whether the mask covers a world point.
  bool covers(Vec2 world) const;
  // Whether a sprite sorting at (layer, order) falls in the range.
  bool inRange(int layer, int order) const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  Asset<Picture> picture_;
  friend class RenderSystem;
};

}  // namespace plat
