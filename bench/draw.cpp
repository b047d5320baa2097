// 300 alpha-blended 64 × 64 sprites with rotation and scale into a 1280 × 720
// off-screen surface: the engine's drawing against a plain SDL2 loop drawing
// the same textures the same way (the floor).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"

namespace {

// Both benchmarks share these sizes, so their timings compare the same amount of work.
constexpr int kW = 1280, kH = 720, kSprites = 300, kTextures = 4, kSide = 64;

struct Pose {
  float x, y, angle, scale, alpha;  // world units, degrees
  int texture;
};

std::vector<Pose> poses() {
  // Reseeding on each call gives both benchmarks the same sprites.
  plat::Random::seed(42);
  std::vector<Pose> out;
  for (int i = 0; i < kSprites; ++i)
    out.push_back(Pose{plat::Random::range(-8.0f, 8.0f), plat::Random::range(-4.5f, 4.5f), plat::Random::range(0.0f, 360.0f),
                       plat::Random::range(0.5f, 2.0f), plat::Random::range(0.5f, 1.0f), i % kTextures});
  return out;
}

// A soft disc with a coloured ring: real alpha edges to blend.
std::shared_ptr<plat::Picture> texture(int k) {
  std::vector<std::uint8_t> px(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Half a pixel is added to measure from pixel centres, so offsets run evenly from -31.5 to
      // 31.5.
      float dx = x - kSide / 2 + 0.5f, dy = y - kSide / 2 + 0.5f;
      float d = std::sqrt(dx * dx + dy * dy) / (kSide / 2);
      std::uint8_t* p = &px[(y * kSide + x) * 4];
      // With k from 0 to 3, red runs from 40 to 220 and green from 255 down to 105, so neither
      // leaves the byte range.
      p[0] = static_cast<std::uint8_t>(60 * k + 40);
      p[1] = static_cast<std::uint8_t>(255 - 50 * k);
      p[2] = static_cast<std::uint8_t>(x * 4);
      // Alpha falls with the squared distance: halfway out it is 191, and from the rim to the
      // corners it is 0.
      p[3] = static_cast<std::uint8_t>(d >= 1 ? 0 : 255 * (1 - d * d));
    }
  return std::make_shared<plat::Picture>(kSide, kSide, std::move(px));
}

void BM_EngineSprites(benchmark::State& state) {
  plat::World world;
  // Declared before the render system, so it is destroyed after the system that draws into it.
  plat::OffscreenSurface surface(kW, kH);
  plat::RenderSystem rs(world);
  rs.setSurface(&surface);
  plat::SceneObject* cam = world.createObject("cam");
  cam->setPosition({0, 0, -10});
  cam->add<plat::Camera>();
  std::vector<plat::Asset<plat::Picture>> pics;
  for (int k = 0; k < kTextures; ++k) pics.emplace_back(texture(k), "bench");
  std::vector<plat::SceneObject*> objs;
  for (const Pose& p : poses()) {
    plat::SceneObject* o = world.createObject("s");
    o->setPosition({p.x, p.y, 0});
    o->setRotation(p.angle);
    o->setLocalScale({p.scale, p.scale, 1});
    auto* s = o->add<plat::Sprite>(pics[p.texture]);
    s->color = plat::Color{1, 1, 1, p.alpha};
    objs.push_back(o);
  }
  world.step(1 / 30.0f);  // warm: textures uploaded
  for (auto _ : state) {
    world.step(1 / 30.0f);
    benchmark::DoNotOptimize(surface.renderer());
  }
  // Read from the last frame only; it shows how many sprites the engine really drew.
  state.counters["drawn"] = static_cast<double>(rs.lastStats().drawn);
  state.SetLabel("ms/frame = Time");
}

void BM_PlainSdlFloor(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  // Renders on the CPU into the memory surface, so no window is needed.
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  SDL_Texture* tex[kTextures];
  for (int k = 0; k < kTextures; ++k) {
    auto pic = texture(k);
    tex[k] = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    SDL_UpdateTexture(tex[k], nullptr, pic->pixels().data(), kSide * 4);
    SDL_SetTextureBlendMode(tex[k], SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex[k], SDL_ScaleModeLinear);
  }
  // 720 / 10 gives 72 pixels per unit.
  const float ppu = kH / 10.0f;  // output pixels per world unit at camera size 5
  std::vector<Pose> ps = poses();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 48, 77, 120, 255);
    SDL_RenderClear(r);
    for (const Pose& p : ps) {
      // Texture pixels count 100 to a world unit, so at scale 1 a sprite is 0.64 units, about 46
      // pixels, wide.
      float side = kSide / 100.0f * p.scale * ppu;
      // SDL wants the top-left corner and its y axis points down, hence the half side taken off
      // and the flipped y.
      SDL_FRect dst{kW / 2 + p.x * ppu - side / 2, kH / 2 - p.y * ppu - side / 2, side, side};
      // Alpha belongs to the texture, which many sprites share, so it must be set before each
      // copy.
      SDL_SetTextureAlphaMod(tex[p.texture], static_cast<Uint8>(std::lround(p.alpha * 255)));
      // SDL turns clockwise for positive angles, so the sign is flipped; the null centre rotates
      // about the middle of dst.
      SDL_RenderCopyExF(r, tex[p.texture], nullptr, &dst, -p.angle, nullptr, SDL_FLIP_NONE);
    }
    benchmark::DoNotOptimize(r);
  }
  // Textures go before their renderer, which would free them itself, and the surface goes last
  // because the renderer draws into it.
  for (auto* t : tex) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

}  // namespace

BENCHMARK(BM_PlainSdlFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSprites)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
