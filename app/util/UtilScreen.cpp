/*
 * Finds the main camera, converts density-based sizes to pixels and resamples pictures on the CPU.
 * The camera is remembered between calls, while the density is read afresh each time unless an
 * override is set.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/util/Util.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"

namespace Nuvra::Module::Core {
namespace {
float g_dpiOverride = 0;
}

plat::Camera* Util::MainCamera() {
  // The lookup runs again once the remembered reference yields null.
  if (plat::Camera* c = _mainCamera.get()) return c;
  plat::Camera* c = plat::Camera::main(world());
  if (!c) c = world().findComponent<plat::Camera>();
  _mainCamera = c;
  return c;
}

void Util::SetScreenDpiForTests(float dpi) { g_dpiOverride = dpi; }

float Util::ScreenDpi() {
  if (g_dpiOverride > 0) return g_dpiOverride;
  float ddpi = 0;
  // Without a display (headless) the platform's reference density stands in.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
  return 160.0f;
}

// 160 dpi is one pixel per dp: at 320 dpi, 10 dp become 20 pixels.
float Util::DP2Pixel(float dp) { return ScreenDpi() * dp / 160.0f; }

std::shared_ptr<plat::Picture> Util::ResizeTexture(const plat::Picture& source, plat::Vec2 size) {
  const int W = source.width(), H = source.height();
  const int tw = std::max(0, static_cast<int>(size.x)), th = std::max(0, static_cast<int>(size.y));
  std::vector<std::uint8_t> out(static_cast<std::size_t>(tw) * th * 4, 0);
  if (W > 0 && H > 0 && tw > 0 && th > 0) {
    const float rx = static_cast<float>(W) / tw, ry = static_cast<float>(H) / th;
    const auto& src = source.pixels();
    for (int i = 0; i < tw * th; ++i) {
      const int x = i % tw, y = i / tw;
      const float sx = static_cast<float>(x) / tw * W, sy = static_cast<float>(y) / th * H;
      // The box is centred on the target pixel's scaled origin and cut at the picture's edge.
      // Going from 4 to 2 columns, target 0 averages column 0 alone and target 1 averages columns
      // 1 and 2.
      const int x0 = std::max(plat::floorToInt(sx - rx / 2), 0);
      const int x1 = std::min(plat::ceilToInt(sx + rx / 2), W);
      const int y0 = std::max(plat::floorToInt(sy - ry / 2), 0);
      const int y1 = std::min(plat::ceilToInt(sy + ry / 2), H);
      unsigned long sum[4] = {0, 0, 0, 0};
      unsigned long n = 0;
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
          const std::size_t p = (static_cast<std::size_t>(yy) * W + xx) * 4;
          for (int k = 0; k < 4; ++k) sum[k] += src[p + k];
          ++n;
        }
      if (n == 0) continue;
      // Adding n / 2 rounds to nearest: a sum of 7 over 2 pixels gives 4, not 3.
      for (int k = 0; k < 4; ++k) out[static_cast<std::size_t>(i) * 4 + k] = static_cast<std::uint8_t>((sum[k] + n / 2) / n);
    }
  }
  auto pic = std::make_shared<plat::Picture>(tw, th, std::move(out));
  pic->pixelsPerUnit = source.pixelsPerUnit;
  pic->pivot = source.pivot;
  return pic;
}

}  // namespace Nuvra::Module::Core
