#include "platform/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"

namespace plat {

namespace {

const SortingGroup* innermostGroup(const SceneObject* o) {
  for (; o; o = o->parent())
    if (auto* g = o->get<SortingGroup>())
      if (g->isActiveAndEnabled()) return g;
  return nullptr;
}

// Maps a pixel centre of the sprite's source rectangle (u right, v down) to
// a point of its quad in local units.
struct QuadMap {
  float sw, sh, ppu, px, py;
  bool flipX, flipY;
  Vec2 local(float u, float v) const {
    float x = flipX ? sw - u : u;
    float y = flipY ? v : sh - v;
    return {(x - px * sw) / ppu, (y - py * sh) / ppu};
  }
};

}  // namespace

struct Sprite::MaskCache {
  struct MaskKey {
    std::uint64_t picture;
    std::uint32_t version;
    Affine2 toMask;  // sprite source pixel -> mask pixel
    float cutoff;
    const Picture* pic;
    // Poses recomputed from moved parents differ in the last bits; a
    // hundredth of a mask pixel is no change.
    bool operator==(const MaskKey& o) const {
      auto close = [](float x, float y, float eps) { return std::fabs(x - y) <= eps; };
      return picture == o.picture && version == o.version && cutoff == o.cutoff && close(toMask.a, o.toMask.a, 1e-5f) &&
             close(toMask.b, o.toMask.b, 1e-5f) && close(toMask.c, o.toMask.c, 1e-5f) &&
             close(toMask.d, o.toMask.d, 1e-5f) && close(toMask.tx, o.toMask.tx, 1e-2f) &&
             close(toMask.ty, o.toMask.ty, 1e-2f);
    }
  };
  std::uint64_t picture = 0;
  std::uint32_t version = 0;
  PixelRect source{};
  MaskInteraction mode = MaskInteraction::None;
  bool flipX = false, flipY = false;
  std::vector<MaskKey> keys, scratch;
  std::shared_ptr<Picture> composite;
  PixelRect region{};  // part of the source rectangle the composite covers
  bool valid = false;
};

void Sprite::setPicture(Asset<Picture> picture) { picture_ = std::move(picture); }

void Sprite::setPicture(std::string_view resourceName) {
  registerPictureKind();
  picture_ = Resources::load<Picture>(resourceName);
}

PixelRect Sprite::textureRect() const {
  const Picture* p = picture_.get();
  if (!p) return {};
  return source.empty() ? PixelRect{0, 0, p->width(), p->height()} : source;
}

Rect Sprite::localBounds() const {
  const Picture* p = picture_.get();
  if (!p) return {};
  float sw = source.empty() ? static_cast<float>(p->width()) : static_cast<float>(source.w);
  float sh = source.empty() ? static_cast<float>(p->height()) : static_cast<float>(source.h);
  float w = sw / p->pixelsPerUnit, h = sh / p->pixelsPerUnit;
  return {-p->pivot.x * w, -p->pivot.y * h, w, h};
}

Rect Sprite::worldBounds() const {
  Rect l = localBounds();
  const Affine2& m = object().localToWorld();
  Vec2 c[4] = {m.apply({l.x, l.y}), m.apply({l.x + l.w, l.y}), m.apply({l.x, l.y + l.h}),
               m.apply({l.x + l.w, l.y + l.h})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void Sprite::drawExtendedEdges(DrawList& out, const DrawItem& main) const {
  // Neighbours on every side: the column and row kInset pixels inside each
  // edge stretched outwards (sky, hills, fences, planks and ground run on
  // plainly; nothing near an edge shows twice or cut, as a mirrored copy of a
  // road or a board near the bottom would). Each one covers those kInset
  // pixels, so an outline drawn along the picture's border never shows as a
  // seam. The renderer skips the ones no camera sees.
  constexpr int kInset = 8;
  const Picture* p = main.picture;
  const PixelRect full = source.empty() ? PixelRect{0, 0, p->width(), p->height()} : source;
  if (full.w <= 2 * kInset || full.h <= 2 * kInset) return;
  const float ppu = p->pixelsPerUnit, u = kInset / ppu;
  const float w = main.size.x, h = main.size.y, x0 = -main.pivot.x * w, y0 = -main.pivot.y * h;
  struct Span {
    int start, length;
    float size, shift;
  };
  const Span xs[3] = {{full.x + kInset, 1, w, x0 + u - (1 - main.pivot.x) * w},
                      {full.x, full.w, w, 0},
                      {full.x + full.w - 1 - kInset, 1, w, x0 + w - u + main.pivot.x * w}};
  // Rows count from the top of the picture; local y points up.
  const Span ys[3] = {{full.y + full.h - 1 - kInset, 1, h, y0 + u - (1 - main.pivot.y) * h},
                      {full.y, full.h, h, 0},
                      {full.y + kInset, 1, h, y0 + h - u + main.pivot.y * h}};
  for (int dy = 0; dy < 3; ++dy)
    for (int dx = 0; dx < 3; ++dx) {
      if (dx == 1 && dy == 1) continue;
      DrawItem n = main;
      n.source = PixelRect{xs[dx].start, ys[dy].start, xs[dx].length, ys[dy].length};
      n.size = {xs[dx].size, ys[dy].size};
      n.transform = main.transform * Affine2::trs({xs[dx].shift, ys[dy].shift}, 0, {1, 1});
      out.submit(n);
    }
}

void Sprite::draw(DrawList& out) {
  const Picture* p = picture_.get();
  if (!p || p->width() <= 0 || p->height() <= 0) return;
  DrawItem item;
  stamp(item);
  item.picture = p;
  item.source = source;
  float sw = source.empty() ? static_cast<float>(p->width()) : static_cast<float>(source.w);
  float sh = source.empty() ? static_cast<float>(p->height()) : static_cast<float>(source.h);
  item.size = {sw / p->pixelsPerUnit, sh / p->pixelsPerUnit};
  item.pivot = p->pivot;
  item.transform = object().localToWorld();
  item.color = color;
  item.flipX = flipX;
  item.flipY = flipY;
  if (maskInteraction == MaskInteraction::None) {
    out.submit(item);
    if (extendEdges && !flipX && !flipY) drawExtendedEdges(out, item);
    return;
  }

  // Masked: draw a copy of the visible part with the hidden pixels cleared.
  // Rebuilt only when the picture, the masks or their pose relative to the
  // sprite change, so a piece dragged with its mask costs nothing per frame.
  RenderSystem* rs = world().service<RenderSystem>();
  if (!maskCache_) {
    maskCache_ = std::make_shared<MaskCache>();
    maskCache_->scratch.reserve(8);
    maskCache_->keys.reserve(8);
  }
  MaskCache& mc = *maskCache_;
  PixelRect src = source.empty() ? PixelRect{0, 0, p->width(), p->height()} : source;
  QuadMap q{sw, sh, p->pixelsPerUnit, p->pivot.x, p->pivot.y, flipX, flipY};
  // Source pixel (u, v) -> local: an affine map built from three points.
  Vec2 o = q.local(0, 0), ux = q.local(1, 0) - o, vy = q.local(0, 1) - o;
  Affine2 pixToLocal{ux.x, ux.y, vy.x, vy.y, o.x, o.y};
  Affine2 pixToWorld = item.transform * pixToLocal;

  mc.scratch.clear();
  const SortingGroup* myGroup = innermostGroup(&object());
  if (rs) {
    for (SpriteMask* m : rs->masks()) {
      const Picture* mp = m->picture().get();
      if (!mp || mp->width() <= 0 || !m->isActiveAndEnabled()) continue;
      mp->keepPixels();
      if (innermostGroup(&m->object()) != myGroup) continue;
      if (!m->inRange(item.sortingLayer, item.sortingOrder)) continue;
      // world -> mask pixel (y down)
      Affine2 toLocal = m->object().worldToLocal();
      Affine2 localToPix{mp->pixelsPerUnit, 0, 0, -mp->pixelsPerUnit, mp->pivot.x * mp->width(),
                         mp->height() - mp->pivot.y * mp->height()};
      mc.scratch.push_back({mp->id(), mp->version(), localToPix * toLocal * pixToWorld, m->alphaCutoff, mp});
    }
  }
  bool same = mc.valid && mc.picture == p->id() && mc.version == p->version() && mc.mode == maskInteraction &&
              mc.flipX == flipX && mc.flipY == flipY && mc.source.x == src.x && mc.source.y == src.y &&
              mc.source.w == src.w && mc.source.h == src.h && mc.keys.size() == mc.scratch.size() &&
              std::equal(mc.keys.begin(), mc.keys.end(), mc.scratch.begin());
  if (!same) {
    if (rs) rs->noteMaskRebuild();
    mc.keys = mc.scratch;
    mc.picture = p->id();
    mc.version = p->version();
    mc.mode = maskInteraction;
    mc.flipX = flipX;
    mc.flipY = flipY;
    mc.source = src;
    mc.valid = true;
    bool inside = maskInteraction == MaskInteraction::VisibleInsideMask;
    // Region: inside, the masks' boxes in source pixels; outside, everything.
    int rx0 = 0, ry0 = 0, rx1 = src.w, ry1 = src.h;
    if (inside) {
      float fx0 = 1e30f, fy0 = 1e30f, fx1 = -1e30f, fy1 = -1e30f;
      for (const auto& k : mc.keys) {
        Affine2 back = k.toMask.inverse();
        float w = static_cast<float>(k.pic->width()), h = static_cast<float>(k.pic->height());
        Vec2 cs[4] = {back.apply({0, 0}), back.apply({w, 0}), back.apply({0, h}), back.apply({w, h})};
        for (const Vec2& c : cs) {
          fx0 = std::min(fx0, c.x);
          fy0 = std::min(fy0, c.y);
          fx1 = std::max(fx1, c.x);
          fy1 = std::max(fy1, c.y);
        }
      }
      // Clamped to the source before any difference is taken: with no enabled
      // mask the box is still at its ±1e30 start, and comes out empty.
      rx0 = std::clamp(floorToInt(fx0), 0, src.w);
      ry0 = std::clamp(floorToInt(fy0), 0, src.h);
      rx1 = std::clamp(ceilToInt(fx1), 0, src.w);
      ry1 = std::clamp(ceilToInt(fy1), 0, src.h);
    }
    mc.region = {rx0, ry0, std::max(0, rx1 - rx0), std::max(0, ry1 - ry0)};
    if (!mc.region.empty()) {
      if (!mc.composite) mc.composite = std::make_shared<Picture>();
      std::vector<std::uint8_t>& px = mc.composite->editPixels();
      std::size_t bytes = static_cast<std::size_t>(mc.region.w) * mc.region.h * 4;
      bool sameSize = mc.composite->width() == mc.region.w && mc.composite->height() == mc.region.h;
      if (!sameSize) px.assign(bytes, 0);
      p->keepPixels();  // read again whenever a mask moves
      const std::uint8_t* sp = p->pixels().data();
      for (int y = 0; y < mc.region.h; ++y) {
        for (int x = 0; x < mc.region.w; ++x) {
          int u = mc.region.x + x, v = mc.region.y + y;
          Vec2 centre{u + 0.5f, v + 0.5f};
          bool covered = false;
          for (const auto& k : mc.keys) {
            Vec2 mpx = k.toMask.apply(centre);
            if (k.pic->alphaAt(floorToInt(mpx.x), floorToInt(mpx.y)) >
                k.cutoff * 255.0f) {
              covered = true;
              break;
            }
          }
          bool show = inside ? covered : !covered;
          const std::uint8_t* s = sp + (static_cast<std::size_t>(src.y + v) * p->width() + src.x + u) * 4;
          std::uint8_t* d = &px[(static_cast<std::size_t>(y) * mc.region.w + x) * 4];
          d[0] = s[0];
          d[1] = s[1];
          d[2] = s[2];
          d[3] = show ? s[3] : 0;
        }
      }
      if (sameSize)
        mc.composite->markChanged();
      else
        mc.composite->setPixels(mc.region.w, mc.region.h, std::move(px));
    }
  }
  if (mc.region.empty() || !mc.composite) return;
  const PixelRect& r = mc.region;
  float qx0 = flipX ? sw - r.x - r.w : static_cast<float>(r.x);
  float qy0 = flipY ? static_cast<float>(r.y) : sh - r.y - r.h;
  item.picture = mc.composite.get();
  item.source = {};
  item.size = {r.w / p->pixelsPerUnit, r.h / p->pixelsPerUnit};
  item.pivot = {(p->pivot.x * sw - qx0) / r.w, (p->pivot.y * sh - qy0) / r.h};
  out.submit(item);
}

}  // namespace plat
