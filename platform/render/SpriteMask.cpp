/*
 * Answers whether a mask's picture covers a world point and whether a sorting position is in
 * range, registering with the world's render system while enabled.
 */
#include "platform/render/SpriteMask.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace plat {

void SpriteMask::setPicture(std::string_view resourceName) {
  registerPictureKind();
  picture_ = Resources::load<Picture>(resourceName);
  if (picture_) picture_->keepPixels();
}

bool SpriteMask::covers(Vec2 world) const {
  const Picture* p = picture_.get();
  if (!p || p->width() == 0) return false;
  Vec2 local = object().inverseTransformPoint(world);
  // Local units become pixels, y flipped since rows count downwards: at 100 pixels per unit, 100 x
  // 50 pixels and a centred pivot, (0.25, 0.1) gives column 75, row 15.
  float px = local.x * p->pixelsPerUnit + p->pivot.x * p->width();
  float py = p->height() - (local.y * p->pixelsPerUnit + p->pivot.y * p->height());
  int ix = floorToInt(px), iy = floorToInt(py);
  return p->alphaAt(ix, iy) > alphaCutoff * 255.0f;
}

bool SpriteMask::inRange(int layer, int order) const {
  if (!customRange) return true;
  auto after = [](int l, int o, int bl, int bo) { return l > bl || (l == bl && o > bo); };
  // Back is excluded, front included: back (0, 2) and front (0, 5) admit orders 3 to 5 of layer 0.
  return after(layer, order, backLayer, backOrder) && !after(layer, order, frontLayer, frontOrder);
}

void SpriteMask::onEnable() {
  if (auto* rs = world().service<RenderSystem>()) rs->add(this);
}

void SpriteMask::onDisable() {
  if (auto* rs = world().service<RenderSystem>()) rs->remove(this);
}

}  // namespace plat
