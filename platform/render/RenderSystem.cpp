/*
 * Draws a world's pictures and flat quads through SDL. render() has gather() collect and sort the
 * draw items of the registered renderables, then draws the world items once per active camera and
 * the screen items on top. drawItems() culls by layer, shows() computes the transform and tests
 * visibility, and drawOne() picks the SDL call. Indices into the gathered list are sorted and
 * passed along rather than items, so they hold only until the next gather(). render() also lets go
 * of idle textures and hands freed heap pages back.
 */
#include "platform/render/RenderSystem.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/PictureDecoder.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/Renderable.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"

namespace plat {

namespace {

// Adding twice is harmless, so the constructor's sweep may meet components that have already
// registered.
template <class T>
void addUnique(std::vector<T*>& v, T* x) {
  if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}
// Erases in place, keeping the order of the rest: registration order decides between draw items
// that tie on everything else, so a swap with the last element would reshuffle them.
template <class T>
void removeStable(std::vector<T*>& v, T* x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it != v.end()) v.erase(it);
}

SDL_BlendMode sdlBlend(BlendMode b) {
  switch (b) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
    case BlendMode::Alpha: break;
  }
  return SDL_BLENDMODE_BLEND;
}

// Clamps before scaling, so values above 1 do not wrap around. 0.5 gives 127.5 and rounds to 128;
// anything below about 0.00196 becomes 0.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

constexpr std::size_t kReserveItems = 4096;

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world) {
  order = 1000;
  registerPictureKind();
  list_.reserve(kReserveItems);
  extra_.reserve(256);
  keys_.reserve(kReserveItems);
  order_.reserve(kReserveItems);
  worldOrder_.reserve(kReserveItems);
  screenOrder_.reserve(kReserveItems);
  groupSeq_.reserve(256);
  renderables_.reserve(1024);
  world_.setService<RenderSystem>(this);
  world_.addSystem(this);
  // Components enabled before the system existed.
  std::vector<Renderable*> rs;
  world_.findComponents(rs);
  for (auto* r : rs) add(r);
  std::vector<Camera*> cs;
  world_.findComponents(cs);
  for (auto* c : cs) add(c);
  std::vector<SpriteMask*> ms;
  world_.findComponents(ms);
  for (auto* m : ms) add(m);
}

RenderSystem::~RenderSystem() {
  world_.removeSystem(this);
  // Cleared only if this system is still the registered one; another may have taken its place.
  if (world_.service<RenderSystem>() == this) world_.setService<RenderSystem>(nullptr);
}

Vec2 RenderSystem::outputSize() const {
  if (surface_) {
    Vec2 s = surface_->outputSize();
    if (s.x > 0 && s.y > 0) return s;
  }
  return fallbackSize_;
}

void RenderSystem::add(Renderable* r) { addUnique(renderables_, r); }
void RenderSystem::remove(Renderable* r) { removeStable(renderables_, r); }
void RenderSystem::add(Camera* c) { addUnique(cameras_, c); }
void RenderSystem::remove(Camera* c) { removeStable(cameras_, c); }
void RenderSystem::add(SpriteMask* m) { addUnique(masks_, m); }
void RenderSystem::remove(SpriteMask* m) { removeStable(masks_, m); }

// The first active camera tagged "MainCamera" wins, in registration order. Without one it is the
// active camera with the lowest depth, the earliest on a tie, or null if none is active.
Camera* RenderSystem::mainCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->object().tag == "MainCamera") return c;
    if (!best || c->depth < best->depth) best = c;
  }
  return best;
}

// Only sets a flag; render() does the freeing when it next has a surface to draw on.
void RenderSystem::onSceneUnloaded(World&, SceneId) { sceneUnloaded_ = true; }

void RenderSystem::trimHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void RenderSystem::endOfFrame(World&) {
  if (autoRender) render();
}

// Builds the sort key of one item: a level for each enclosing active group, outermost first, then
// the item's own level. Members of a group share its level, so they compare as one block against
// outsiders and by their own values among themselves.
void RenderSystem::buildKey(const DrawItem& item, const SceneObject* owner, std::uint32_t seq, Key& key) {
  // Enclosing groups, innermost first; the outermost ones win when too deep.
  const SortingGroup* groups[kMaxLevels - 1];
  int n = 0;
  for (const SceneObject* o = owner; o; o = o->parent()) {
    if (auto* g = o->get<SortingGroup>())
      if (g->isActiveAndEnabled()) {
        // The array is full: shifting left discards groups[0], the innermost. One level stays
        // reserved for the item itself.
        if (n == kMaxLevels - 1) std::copy(groups + 1, groups + n, groups), --n;
        groups[n++] = g;
      }
  }
  key.count = 0;
  for (int i = n - 1; i >= 0; --i) {
    const SortingGroup* g = groups[i];
    std::uint64_t gid = (static_cast<std::uint64_t>(g->id().generation) << 32) | g->id().index;
    // A group takes the sequence number of its first item in this frame. If a group's items are
    // numbers 3 and 9 and a lone item is 5, all equal in layer, order and depth, both group items
    // carry 3 at that level and draw before 5.
    std::uint32_t gseq = seq;
    bool found = false;
    for (const auto& e : groupSeq_)
      if (e.first == gid) {
        gseq = e.second;
        found = true;
        break;
      }
    if (!found) groupSeq_.emplace_back(gid, seq);
    key.levels[key.count++] = Level{g->sortingLayer(), g->sortingOrder, g->object().position().z, gseq};
  }
  key.levels[key.count++] = Level{item.sortingLayer, item.sortingOrder, item.depth, seq};
}

void RenderSystem::gather() {
  list_.clear();
  // Walked by index because a draw() that registers another renderable may reallocate the vector.
  for (std::size_t i = 0; i < renderables_.size(); ++i) {
    Renderable* r = renderables_[i];
    if (!r->isActiveAndEnabled() || r->object().isDestroying()) continue;
    list_.setCurrentOwner(&r->object());
    r->draw(list_);
  }
  list_.setCurrentOwner(nullptr);
  // Extra items come last and so get the highest sequence numbers, which puts them on top where
  // all else ties. They last for one gather and must be submitted again for the next.
  for (const auto& e : extra_.entries()) list_.submit(e.item, e.owner);
  extra_.clear();

  const auto& entries = list_.entries();
  keys_.resize(entries.size());
  groupSeq_.clear();
  order_.clear();
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    buildKey(entries[i].item, entries[i].owner, i, keys_[i]);
    order_.push_back(i);
  }
  // Lower layer and order draw first, then greater depth: an item at depth 5 is painted before one
  // at depth 1, which ends up in front. The sequence number settles the remaining ties, which
  // matters because std::sort is not stable.
  auto less = [this](std::uint32_t ia, std::uint32_t ib) {
    const Key& a = keys_[ia];
    const Key& b = keys_[ib];
    int n = std::min(a.count, b.count);
    for (int i = 0; i < n; ++i) {
      const Level& x = a.levels[i];
      const Level& y = b.levels[i];
      if (x.layer != y.layer) return x.layer < y.layer;
      if (x.order != y.order) return x.order < y.order;
      if (x.depth != y.depth) return x.depth > y.depth;
      if (x.seq != y.seq) return x.seq < y.seq;
    }
    return a.count < b.count;
  };
  std::sort(order_.begin(), order_.end(), less);
  worldOrder_.clear();
  screenOrder_.clear();
  // Splitting the sorted list keeps the order inside both halves.
  for (std::uint32_t i : order_)
    (entries[i].item.space == DrawSpace::Screen ? screenOrder_ : worldOrder_).push_back(i);
  stats_.items = entries.size();
}

void RenderSystem::render() {
  stats_.drawn = 0;
  stats_.masked = 0;
  // Runs even when there is nothing to draw on, so extra items are consumed and the item count
  // stays current.
  gather();
  skipped_ = false;
  if (!drawing_ || !surface_ || !surface_->renderer()) return;
  // Without decoding threads, pictures asked for ahead decode a few at a time here.
  PictureDecoder::instance().pump(kDecodeBudgetMs);
  PictureDecoder::instance().endFrame();
  if (sceneUnloaded_) {
    // The old scene's pictures are gone by now: their textures go too, and
    // the heap gives the freed pages back.
    sceneUnloaded_ = false;
    surface_->purgeTextures();
    trimHeap();
    freedSinceTrim_ = 0;
    lastTrimFrame_ = world_.time.frameCount;
  }
  if (skipUnchanged) {
    // A frame that would draw exactly what the last one drew is not drawn
    // again (and a window does not present it): a still lobby costs nothing.
    std::uint64_t h = 1469598103934665603ULL;
    // Xor, then multiply, byte by byte, so the order of the values counts too. Any new property
    // that changes the picture on screen must be mixed in below, or a change to it alone would
    // leave the old frame standing.
    auto mix = [&h](const void* p, std::size_t n) {
      const auto* b = static_cast<const unsigned char*>(p);
      for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
    };
    Vec2 size = outputSize();
    mix(&size, sizeof size);
    for (std::uint32_t i : order_) {
      const DrawItem& it = list_.entries()[i].item;
      mix(&it.picture, sizeof it.picture);
      // The pointer alone would miss edited pixels; the version moves with them.
      const std::uint32_t v = it.picture ? it.picture->version() : 0;
      mix(&v, sizeof v);
      mix(&it.source, sizeof it.source);
      mix(&it.transform, sizeof it.transform);
      mix(&it.size, sizeof it.size);
      mix(&it.pivot, sizeof it.pivot);
      mix(&it.color, sizeof it.color);
      const int flags[6] = {it.flipX, it.flipY, static_cast<int>(it.blend), static_cast<int>(it.space), it.objectLayer,
                            it.clipped};
      mix(flags, sizeof flags);
      if (it.clipped) mix(&it.clip, sizeof it.clip);
    }
    for (const Camera* c : cameras_) {
      const bool on = c->isActiveAndEnabled();
      mix(&on, sizeof on);
      const Affine2& m = c->object().localToWorld();
      mix(&m, sizeof m);
      const Vec2 half = c->halfExtents();
      mix(&half, sizeof half);
      const Rect pr = c->pixelRect(size);
      mix(&pr, sizeof pr);
      mix(&c->backgroundColor, sizeof c->backgroundColor);
      mix(&c->cullingMask, sizeof c->cullingMask);
      mix(&c->depth, sizeof c->depth);
    }
    skipped_ = h == lastFrameHash_;
    lastFrameHash_ = h;
    // Returns before beginFrame(), so skipped frames do not age the textures: a still scene's
    // pictures do not become idle.
    if (skipped_) return;
  }
  surface_->beginFrame();
  SDL_Renderer* r = surface_->renderer();
  // Target, viewport and clip are renderer state that outlives a frame, so all three are reset
  // before drawing.
  SDL_SetRenderTarget(r, nullptr);
  SDL_RenderSetViewport(r, nullptr);
  SDL_RenderSetClipRect(r, nullptr);
  // Letterbox: whatever no camera covers stays black.
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);

  Vec2 out = outputSize();
  // Insertion sort: stable, few cameras, and no temporary buffer.
  camScratch_.assign(cameras_.begin(), cameras_.end());
  for (std::size_t i = 1; i < camScratch_.size(); ++i)
    for (std::size_t j = i; j > 0 && camScratch_[j]->depth < camScratch_[j - 1]->depth; --j)
      std::swap(camScratch_[j], camScratch_[j - 1]);
  for (Camera* cam : camScratch_) {
    if (!cam->isActiveAndEnabled()) continue;
    Rect pr = cam->pixelRect(out);
    // Camera rectangles count y from the bottom, SDL from the top. On an output 1080 high, a
    // camera with y 0 and height 540 starts at SDL y 540.
    SDL_Rect vp{roundToInt(pr.x), roundToInt(out.y - pr.y - pr.h),
                roundToInt(pr.w), roundToInt(pr.h)};
    Vec2 half = cam->halfExtents();
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
    if (vp.w <= 0 || vp.h <= 0 || !(half.x > 0) || !(half.y > 0)) continue;  // nothing to see (or a bad size)
    if (cam->clear == Camera::Clear::SolidColor) {
      const Color& bg = cam->backgroundColor;
      // Blending is off and alpha is 255, so the background replaces what lies below. Cameras with
      // another clear mode leave earlier cameras visible.
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, channel(bg.r), channel(bg.g), channel(bg.b), 255);
      SDL_RenderFillRect(r, &vp);
    }
    // Keeps a camera's items inside its own rectangle; the clip is lifted afterwards so the next
    // camera's background fill is not cut.
    SDL_RenderSetClipRect(r, &vp);
    drawItems(worldOrder_, DrawSpace::World, cam);
    SDL_RenderSetClipRect(r, nullptr);
  }
  drawItems(screenOrder_, DrawSpace::Screen, nullptr);
  if (world_.time.frameCount % 120 == 0) freedSinceTrim_ += surface_->purgeTextures(kTextureIdleFrames);
  // Comes after drawing, when the textures used in this frame carry the current frame number and
  // are spared.
  freedSinceTrim_ += surface_->trimTextures(textureBudgetBytes);
  // Pictures come and go while a stage plays (clips): the allocator would
  // keep the pages they leave.
  if (freedSinceTrim_ >= kTrimAfterBytes && world_.time.frameCount - lastTrimFrame_ >= kTrimEveryFrames) {
    freedSinceTrim_ = 0;
    lastTrimFrame_ = world_.time.frameCount;
    trimHeap();
  }

}

void RenderSystem::drawItems(const std::vector<std::uint32_t>& order, DrawSpace space, const Camera* cam) {
  const auto& entries = list_.entries();
  Vec2 out = outputSize();
  Rect vp = cam ? cam->pixelRect(out) : Rect{0, 0, out.x, out.y};
  // Layer 5 tests bit 5 of the mask. Layers outside 0 to 31 have no bit and are not culled, and
  // neither are screen items, which have no camera.
  auto culled = [cam](const DrawItem& item) {
    const int bit = item.objectLayer;
    return cam && bit >= 0 && bit < 32 && !(cam->cullingMask & (1u << bit));
  };
  // Pictures shown for the first time decode side by side on the decoding
  // threads while the ones before them are drawn. Only what leaves a mark:
  // a hidden or off-screen picture decoded ahead would sit in memory undrawn.
  for (std::uint32_t i : order) {
    const DrawItem& item = entries[i].item;
    const Picture* p = item.picture;
    Affine2 view, f;
    // Uses the same tests as the drawing loop below; the two matrices are not needed here.
    if (p && !p->hasPixels() && !culled(item) && shows(item, cam, vp, view, f)) p->decodeAhead();
  }
  for (std::uint32_t i : order) {
    const DrawItem& item = entries[i].item;
    if (!culled(item)) drawOne(item, cam, vp);
  }
}

// Fills view (world or screen units to SDL pixels) and f (the item's local units to SDL pixels)
// for drawOne(). When the alpha test returns early, both are left untouched.
bool RenderSystem::shows(const DrawItem& item, const Camera* cam, Rect pr, Affine2& view, Affine2& f) const {
  // Fully transparent (faded-out sprites are common): nothing to draw, nothing to decode.
  if (channel(item.color.a) == 0 && (item.blend == BlendMode::Alpha || item.blend == BlendMode::Additive)) return false;
  float outH = outputSize().y;
  // Output mapping (to SDL pixels, y down).
  if (cam) {
    Vec2 c = cam->object().position().xy();
    Vec2 h = cam->halfExtents();
    // Pixels per world unit. A camera rectangle 1920 wide with a half extent of 9.6 gives 1920 /
    // 19.2 = 100.
    float sx = pr.w / (2 * h.x), sy = pr.h / (2 * h.y);
    // sdl.x = pr.x + (wx - c.x) * sx + pr.w / 2 ; sdl.y = outH - (pr.y + (wy - c.y) * sy + pr.h / 2)
    view = Affine2{sx, 0, 0, -sy, pr.x + pr.w / 2 - c.x * sx, outH - pr.y - pr.h / 2 + c.y * sy};
  } else {
    view = Affine2{1, 0, 0, -1, 0, outH};
  }
  f = view * item.transform;
  // The pivot sits at the local origin: size 2 x 1 with pivot (0.5, 0) spans x from -1 to 1 and y
  // from 0 to 1.
  float x0 = -item.pivot.x * item.size.x, y0 = -item.pivot.y * item.size.y;
  float x1 = x0 + item.size.x, y1 = y0 + item.size.y;
  // Quads wholly outside the viewport cost nothing.
  Vec2 c0 = f.apply({x0, y0}), c1 = f.apply({x1, y0}), c2 = f.apply({x0, y1}), c3 = f.apply({x1, y1});
  float minX = std::min(std::min(c0.x, c1.x), std::min(c2.x, c3.x)), maxX = std::max(std::max(c0.x, c1.x), std::max(c2.x, c3.x));
  float minY = std::min(std::min(c0.y, c1.y), std::min(c2.y, c3.y)), maxY = std::max(std::max(c0.y, c1.y), std::max(c2.y, c3.y));
  float vTop = outH - pr.y - pr.h;
  return !(maxX < pr.x || minX > pr.x + pr.w || maxY < vTop || minY > vTop + pr.h);
}

void RenderSystem::drawOne(const DrawItem& item, const Camera* cam, Rect pr) {
  Affine2 view, f;
  if (!shows(item, cam, pr, view, f)) return;
  SDL_Renderer* r = surface_->renderer();
  float outH = outputSize().y;
  float x0 = -item.pivot.x * item.size.x, y0 = -item.pivot.y * item.size.y;
  float x1 = x0 + item.size.x, y1 = y0 + item.size.y;
  SDL_Rect clipRect;
  bool clipped = false;
  if (item.clipped) {
    // The clip rectangle goes through view, not f: it is given in world or screen units and does
    // not turn or scale with the item.
    Vec2 a = view.apply({item.clip.x, item.clip.y});
    Vec2 b = view.apply({item.clip.x + item.clip.w, item.clip.y + item.clip.h});
    SDL_Rect c{floorToInt(std::min(a.x, b.x)), floorToInt(std::min(a.y, b.y)),
               ceilToInt(std::fabs(b.x - a.x)), ceilToInt(std::fabs(b.y - a.y))};
    SDL_Rect v{roundToInt(pr.x), roundToInt(outH - pr.y - pr.h),
               roundToInt(pr.w), roundToInt(pr.h)};
    // Limited to the viewport so that an item's clip cannot open up space outside its camera.
    // Returning here is fine for later items, as the clip state has not been touched yet.
    if (!SDL_IntersectRect(&c, &v, &clipRect)) return;
    SDL_RenderSetClipRect(r, &clipRect);
    clipped = true;
  }

  // Null has two meanings below: without a picture the item is a flat colour quad, while a picture
  // whose texture was refused draws nothing.
  SDL_Texture* tex = item.picture ? surface_->textureFor(*item.picture) : nullptr;
  SDL_Color col{channel(item.color.r), channel(item.color.g), channel(item.color.b), channel(item.color.a)};
  // The images of the local x and y axes in SDL pixels; their lengths are the scale.
  Vec2 colX{f.a, f.b}, colY{f.c, f.d};
  float lenX = colX.length(), lenY = colY.length();
  // The tolerance allows about 0.06 degrees off a right angle. An axis scaled to almost nothing
  // also fails, which keeps the divisions by lenY below away from zero.
  bool orthogonal = lenX > 1e-6f && lenY > 1e-6f && std::fabs(colX.dot(colY)) <= 1e-3f * lenX * lenY;

  if (tex && orthogonal) {
    SDL_Rect src{0, 0, item.picture->width(), item.picture->height()};
    if (!item.source.empty()) src = SDL_Rect{item.source.x, item.source.y, item.source.w, item.source.h};
    float angle = std::atan2(colX.y, colX.x);
    // Texture down in SDL space should be (-sin, cos); local up maps to colY.
    Vec2 down{-colY.x / lenY, -colY.y / lenY};
    // True when the transform mirrors the picture. Unmirrored at 100 pixels per unit, colY is (0,
    // -100), down is (0, 1) and the dot product is 1. With y scale -1, colY is (0, 100), down is
    // (0, -1) and the product is -1.
    bool mirror = down.dot({-std::sin(angle), std::cos(angle)}) < 0;
    int flip = SDL_FLIP_NONE;
    if (item.flipX) flip |= SDL_FLIP_HORIZONTAL;
    // A flip and a mirroring cancel each other out, hence the inequality.
    if (item.flipY != mirror) flip |= SDL_FLIP_VERTICAL;
    Vec2 centre = f.apply({(x0 + x1) / 2, (y0 + y1) / 2});
    float w = lenX * item.size.x, h = lenY * item.size.y;
    // SDL turns the copy about the centre of dst, so the unrotated rectangle is placed around the
    // transformed centre.
    SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    // Tint and blend mode stay on the texture, which other items may share, so they are set for
    // each draw.
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    SDL_SetTextureBlendMode(tex, sdlBlend(item.blend));
    SDL_RenderCopyExF(r, tex, &src, &dst, angle * kRad2Deg, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++stats_.drawn;
  } else if (!tex && !item.picture && orthogonal && std::fabs(colX.y) < 1e-4f && std::fabs(colY.x) < 1e-4f) {
    // The y flip or a negative scale can swap the corners, so the smaller coordinate and the
    // absolute size are used. Rotated colour quads fail the test above and go through geometry.
    Vec2 a = f.apply({x0, y0}), b = f.apply({x1, y1});
    SDL_FRect rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    SDL_SetRenderDrawBlendMode(r, sdlBlend(item.blend));
    SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(r, &rect);
    ++stats_.drawn;
  } else if (tex || !item.picture) {
    // Skewed quads (non-uniform scale under a rotated parent) go through geometry.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (tex && !item.source.empty()) {
      float pw = static_cast<float>(item.picture->width()), ph = static_cast<float>(item.picture->height());
      // Texture coordinates are fractions: a source at x 64, 32 wide, in a picture 256 wide gives
      // u from 0.25 to 0.375.
      u0 = item.source.x / pw;
      v0 = item.source.y / ph;
      u1 = (item.source.x + item.source.w) / pw;
      v1 = (item.source.y + item.source.h) / ph;
    }
    if (item.flipX) std::swap(u0, u1);
    if (item.flipY) std::swap(v0, v1);
    // p00 uses y1, the upper local edge, because v 0 is the top row of the texture.
    Vec2 p00 = f.apply({x0, y1}), p10 = f.apply({x1, y1}), p01 = f.apply({x0, y0}), p11 = f.apply({x1, y0});
    SDL_Vertex v[4] = {{{p00.x, p00.y}, col, {u0, v0}},
                       {{p10.x, p10.y}, col, {u1, v0}},
                       {{p01.x, p01.y}, col, {u0, v1}},
                       {{p11.x, p11.y}, col, {u1, v1}}};
    // Two triangles that share the diagonal from p10 to p01.
    static const int idx[6] = {0, 1, 2, 1, 3, 2};
    if (tex) {
      // The tint travels in the vertex colours here, so the texture's own modulation is set to
      // neutral.
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
      SDL_SetTextureBlendMode(tex, sdlBlend(item.blend));
    } else {
      SDL_SetRenderDrawBlendMode(r, sdlBlend(item.blend));
    }
    SDL_RenderGeometry(r, tex, v, 4, idx, 6);
    ++stats_.drawn;
  }
  if (clipped) {
    // Restores what render() had set, the camera's rectangle or no clip for screen items;
    // otherwise this item's clip would cut the items after it.
    SDL_Rect v{roundToInt(pr.x), roundToInt(outH - pr.y - pr.h),
               roundToInt(pr.w), roundToInt(pr.h)};
    if (cam)
      SDL_RenderSetClipRect(r, &v);
    else
      SDL_RenderSetClipRect(r, nullptr);
  }
}

}  // namespace plat
