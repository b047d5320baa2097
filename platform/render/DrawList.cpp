#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/render/Picture.h"

namespace plat {

bool textureQuad(const DrawItem& item, TextureQuad& out) {
  out.x0 = -item.pivot.x * item.size.x;
  out.y0 = -item.pivot.y * item.size.y;
  out.x1 = out.x0 + item.size.x;
  out.y1 = out.y0 + item.size.y;
  const Picture& p = *item.picture;
  const PixelRect s = item.source.empty() ? PixelRect{0, 0, p.width(), p.height()} : item.source;
  const Picture::Content c = p.content();
  if (!p.cropped()) {
    out.texture = s;
    return !s.empty();
  }
  const int ix0 = std::max(s.x, c.x), iy0 = std::max(s.y, c.y);
  const int ix1 = std::min(s.x + s.w, c.x + c.w), iy1 = std::min(s.y + s.h, c.y + c.h);
  if (ix1 <= ix0 || iy1 <= iy0 || s.empty()) return false;
  // Fractions of the source the kept part spans, left to right and top to bottom.
  const float l = static_cast<float>(ix0 - s.x) / s.w, r = static_cast<float>(ix1 - s.x) / s.w;
  const float t = static_cast<float>(iy0 - s.y) / s.h, b = static_cast<float>(iy1 - s.y) / s.h;
  const float x0 = out.x0, y0 = out.y0, w = item.size.x, h = item.size.y;
  // The source's left column is at x0 unless flipped, its top row at y0 + h unless flipped.
  out.x0 = item.flipX ? x0 + (1 - r) * w : x0 + l * w;
  out.x1 = item.flipX ? x0 + (1 - l) * w : x0 + r * w;
  out.y0 = item.flipY ? y0 + t * h : y0 + (1 - b) * h;
  out.y1 = item.flipY ? y0 + b * h : y0 + (1 - t) * h;
  out.texture = {ix0 - c.x, iy0 - c.y, ix1 - ix0, iy1 - iy0};
  return true;
}

void DrawList::submit(const DrawItem& item, const SceneObject* owner) { entries_.push_back(Entry{item, owner}); }

}  // namespace plat
