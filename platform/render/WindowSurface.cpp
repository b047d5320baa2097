/*
 * Opens an SDL window with a renderer on it and hands that renderer to the base surface, which the
 * drawing and size queries then go through. Construction either completes or throws after undoing
 * what it had opened itself, so a finished object has both a window and a renderer. Fullscreen
 * state is read back from SDL rather than stored here.
 */
#include "platform/render/WindowSurface.h"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/core/Log.h"

namespace plat {

WindowSurface::WindowSurface(const WindowOptions& o) {
  if (!initVideo()) throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
  // Unless asked for, SDL's drawing-only drivers mean no display answered:
  // say so instead of drawing a window nobody sees.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  // An empty SDL_VIDEODRIVER counts as unset, so only a non-empty value lets a drawing-only driver
  // through.
  if (!(chosen && *chosen) && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::string where;
    for (const char* var : {"WAYLAND_DISPLAY", "DISPLAY"})
      if (const char* v = std::getenv(var); v && *v) where += std::string(where.empty() ? "" : " or ") + var + "=" + v;
    throw std::runtime_error("cannot open the display " + (where.empty() ? std::string("(none is set)") : where) +
                             ": no display server answers there");
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int w = o.width, h = o.height;
  SDL_Rect usable{};
  // When the bounds cannot be read or are empty, w and h keep the configured size.
  if (o.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
    fitSize(usable.w, usable.h, o.minWidth, o.minHeight, w, h);
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  if (o.minWidth > 0 && o.minHeight > 0) SDL_SetWindowMinimumSize(window_, o.minWidth, o.minHeight);
  SDL_Renderer* r = nullptr;
  Uint32 vsync = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  if (!o.softwareRenderer) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  // Reached when software was asked for or the accelerated renderer failed; this one is created
  // without the vsync flag.
  if (!r) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    // The destructor does not run for a constructor that throws, so the window is destroyed here,
    // after copying the error text that later SDL calls could replace.
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    throw std::runtime_error("cannot create a renderer: " + why);
  }
  adopt(r);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  Log::info(std::string("renderer: ") + (info.name ? info.name : "?") +
            ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ", no vsync"));
}

void WindowSurface::fitSize(int usableW, int usableH, int minW, int minH, int& w, int& h) {
  // 80 % of the usable area, then the largest 16:9 rectangle inside it.
  const double aw = usableW * 0.8, ah = usableH * 0.8;
  double fw = aw, fh = aw * 9.0 / 16.0;
  // Width sets the size unless the height then overflows: 1920 x 1040 usable gives 1536 x 832,
  // whose full width would need 864 rows, so height wins and the result is 1479 x 832. The
  // minimums come last and can break the 16:9 shape.
  if (fh > ah) {
    fh = ah;
    fw = ah * 16.0 / 9.0;
  }
  w = std::max(minW, static_cast<int>(fw));
  h = std::max(minH, static_cast<int>(fh));
}

WindowSurface::~WindowSurface() {
  // Textures belong to the renderer and the renderer to the window, so they are released in that
  // order.
  releaseTextures();
  if (renderer()) SDL_DestroyRenderer(renderer());
  if (window_) SDL_DestroyWindow(window_);
}

void WindowSurface::present() { SDL_RenderPresent(renderer()); }

std::uint32_t WindowSurface::windowId() const { return SDL_GetWindowID(window_); }

bool WindowSurface::isFullscreen() const {
  // The desktop flag includes the plain fullscreen bit, so the whole mask is compared; a non-zero
  // test would also accept exclusive fullscreen.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void WindowSurface::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::error(std::string("cannot switch fullscreen: ") + SDL_GetError());
}

bool WindowSurface::setIcon(const std::filesystem::path& png) {
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load(png.string().c_str(), &w, &h, &n, 4);
  if (!px) {
    Log::error("window icon " + png.string() + ": " + stbi_failure_reason());
    return false;
  }
  // The surface borrows px instead of copying it, so the pixels are freed only after the surface.
  // Four channels were requested at load, hence w * 4 bytes per row.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon) SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  stbi_image_free(px);
  return icon != nullptr;
}

Vec2 WindowSurface::pointScale() const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  Vec2 out = outputSize();
  // 1280 points across 2560 output pixels give 2; a zero-sized window gives 1 instead of dividing
  // by zero.
  return {ww > 0 ? out.x / ww : 1.0f, wh > 0 ? out.y / wh : 1.0f};
}

}  // namespace plat
