/*
 * Runs the engine frame by frame and writes a tab-separated row of costs for each: the logic, the
 * engine's own drawing, and a plain redraw of the same scene through direct SDL calls, the floor
 * to compare against. run times the three in that order and adds the scene, the running stage and
 * the allocations. The constructor opens the file and run writes to it unchecked, so the caller
 * asks ok() first.
 */
#include "app/main/FrameCosts.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/flow/GameBase.h"
#include "app/dev/AllocationCounter.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/Renderable.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"

namespace Bramblecove {

namespace {
using Clock = std::chrono::steady_clock;
double microseconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}
// Clamped before scaling, as the cast would wrap a value out of range: 1.2 gives 255, 0.5 gives
// 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_BlendMode blendOf(plat::BlendMode b) {
  switch (b) {
    case plat::BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case plat::BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case plat::BlendMode::Opaque: return SDL_BLENDMODE_NONE;
    default: return SDL_BLENDMODE_BLEND;
  }
}
}  // namespace

FrameCosts::FrameCosts(plat::Engine& engine, const std::string& file) : engine_(engine) {
  out_ = std::fopen(file.c_str(), "w");
  if (out_) std::fprintf(out_, "frame\tscene\tstage\tdrawn\tlogic_us\tdraw_us\tfloor_us\tallocations\n");
  renderables_.reserve(4096);
  items_.reserve(8192);
  order_.reserve(8192);
}

FrameCosts::~FrameCosts() {
  if (out_) std::fclose(out_);
}

std::string FrameCosts::stageName() const {
  // The running stage as the autoplay sees it: the first not complete in the scene's tree order.
  plat::World& world = engine_.world();
  // A stack for a depth-first walk: with the roots reversed, and children pushed last to first,
  // the first in order comes off first. An object that is inactive or being destroyed takes its
  // whole subtree out of the search.
  std::vector<plat::SceneObject*> pending = world.rootObjects(world.activeScene());
  std::reverse(pending.begin(), pending.end());
  while (!pending.empty()) {
    plat::SceneObject* o = pending.back();
    pending.pop_back();
    if (!o || o->isDestroying() || !o->activeInHierarchy()) continue;
    for (plat::Component* c : o->components())
      if (auto* s = dynamic_cast<Nuvra::Module::Core::GameBase*>(c); s && c->isActiveAndEnabled() && !s->IsComplete())
        return o->name();
    for (std::size_t i = o->childCount(); i-- > 0;) pending.push_back(o->child(i));
  }
  return "-";
}

void FrameCosts::drawFloor() {
  plat::World& world = engine_.world();
  plat::RenderSurface* surface = engine_.surface();
  if (!surface || !surface->renderer()) return;
  SDL_Renderer* r = surface->renderer();
  renderables_.clear();
  items_.clear();
  world.findComponents(renderables_);
  for (plat::Renderable* rb : renderables_) {
    if (!rb->isActiveAndEnabled()) continue;
    items_.setCurrentOwner(&rb->object());
    rb->draw(items_);
  }
  const auto& entries = items_.entries();
  order_.clear();
  // Indices are sorted, not the items. Items equal in every key keep the order they were submitted
  // in, and a larger depth is drawn first, so a smaller one covers it.
  for (std::uint32_t i = 0; i < entries.size(); ++i) order_.push_back(i);
  std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
    const plat::DrawItem &x = entries[a].item, &y = entries[b].item;
    if (x.space != y.space) return x.space < y.space;
    if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
    if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
    return x.depth > y.depth;
  });
  const plat::Vec2 out = engine_.renderer().outputSize();
  plat::Camera* cam = plat::Camera::main(world);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  // World y runs up, SDL's runs down: at an output height of 320, y 20 lands on row 300. Without a
  // camera one unit is one pixel.
  plat::Affine2 worldView{1, 0, 0, -1, 0, out.y};
  if (cam) {
    plat::Rect pr = cam->pixelRect(out);
    plat::Vec2 c = cam->object().position().xy();
    plat::Vec2 h = cam->halfExtents();
    float sx = pr.w / (2 * h.x), sy = pr.h / (2 * h.y);
    // Puts the camera's position on the middle of its pixel rectangle. 480 pixels over a half
    // extent of 6 give sx = 40, so a point 2 units to the right is drawn 80 pixels right of the
    // middle.
    worldView = plat::Affine2{sx, 0, 0, -sy, pr.x + pr.w / 2 - c.x * sx, out.y - pr.y - pr.h / 2 + c.y * sy};
  }
  const plat::Affine2 screenView{1, 0, 0, -1, 0, out.y};
  for (std::uint32_t i : order_) {
    const plat::DrawItem& it = entries[i].item;
    const plat::Affine2 f = (it.space == plat::DrawSpace::World ? worldView : screenView) * it.transform;
    const float x0 = -it.pivot.x * it.size.x, y0 = -it.pivot.y * it.size.y;
    const plat::Vec2 colX{f.a, f.b}, colY{f.c, f.d};
    const float lenX = colX.length(), lenY = colY.length();
    const SDL_Color col{channel(it.color.r), channel(it.color.g), channel(it.color.b), channel(it.color.a)};
    if (col.a == 0 || lenX < 1e-6f || lenY < 1e-6f) continue;
    // SDL takes an upright rectangle and an angle, so the transform is split: the centre is mapped
    // through it, the column lengths give the size, and atan2 below gives the turn.
    const plat::Vec2 centre = f.apply({x0 + it.size.x / 2, y0 + it.size.y / 2});
    const float w = lenX * it.size.x, h = lenY * it.size.y;
    const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    if (dst.x > out.x || dst.y > out.y || dst.x + dst.w < 0 || dst.y + dst.h < 0) continue;
    if (it.picture) {
      SDL_Texture* tex = surface->textureFor(*it.picture);
      if (!tex) continue;
      SDL_Rect src{0, 0, it.picture->width(), it.picture->height()};
      if (!it.source.empty()) src = SDL_Rect{it.source.x, it.source.y, it.source.w, it.source.h};
      // SDL keeps tint, alpha and blend mode on the texture, so they are set again for each item;
      // values from an earlier draw would carry over.
      SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(tex, col.a);
      SDL_SetTextureBlendMode(tex, blendOf(it.blend));
      const int flip = (it.flipX ? SDL_FLIP_HORIZONTAL : 0) | (it.flipY ? SDL_FLIP_VERTICAL : 0);
      // The null centre turns the picture about the middle of dst. The angle is taken after the y
      // flip, so a quarter turn anticlockwise in the world is -90 here, which SDL also draws
      // anticlockwise.
      SDL_RenderCopyExF(r, tex, &src, &dst, std::atan2(colX.y, colX.x) * 57.29578f, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
    } else {
      SDL_SetRenderDrawBlendMode(r, blendOf(it.blend));
      SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
      SDL_RenderFillRectF(r, &dst);
    }
  }
}

int FrameCosts::run(std::int64_t maxFrames) {
  plat::RenderSystem& rs = engine_.renderer();
  // Keeps drawing out of runFrame, so that it can be called and timed by itself below.
  rs.autoRender = false;
  for (std::int64_t n = 0; maxFrames < 0 || n < maxFrames; ++n) {
    const std::uint64_t allocBefore = AllocationsOnThisThread();
    const auto t0 = Clock::now();
    if (!engine_.runFrame()) break;
    const auto t1 = Clock::now();
    const std::uint64_t allocations = AllocationsOnThisThread() - allocBefore;
    rs.render();
    const auto t2 = Clock::now();
    drawFloor();
    const auto t3 = Clock::now();
    const plat::SceneInfo* scene = engine_.world().scene(engine_.world().activeScene());
    std::fprintf(out_, "%llu\t%s\t%s\t%zu\t%.1f\t%.1f\t%.1f\t%llu\n",
                 static_cast<unsigned long long>(engine_.framesRun()), scene ? scene->name.c_str() : "-",
                 stageName().c_str(), rs.lastStats().drawn, microseconds(t0, t1), microseconds(t1, t2),
                 microseconds(t2, t3), static_cast<unsigned long long>(allocations));
    if (engine_.quitRequested()) break;
  }
  rs.autoRender = true;
  return engine_.exitCode();
}

}  // namespace Bramblecove
