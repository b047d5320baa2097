#pragma once
#include <filesystem>
#include <string>

#include "platform/render/RenderSurface.h"

struct SDL_Window;

namespace plat {

struct WindowOptions {
  std::string title = "Bramblecove";
  int width = 1280, height = 720;
  bool fullscreen = false;        // desktop fullscreen
  bool softwareRenderer = false;  // force SDL's software renderer
  bool vsync = false;
};

// A resizable, high-DPI aware window. Throws std::runtime_error when SDL
// cannot open one.
class WindowSurface : public RenderSurface {
 public:
  explicit WindowSurface(const WindowOptions& options);
  ~WindowSurface() override;

  void present() override;
  bool isWindow() const override { return true; }
  SDL_Window* window() const { return window_; }
  std::uint32_t windowId() const;

  bool isFullscreen() const;
  void setFullscreen(bool on);
  void toggleFullscreen() { setFullscreen(!isFullscreen()); }
  // The picture window lists and task bars show; false (logged) when the file cannot be read.
  bool setIcon(const std::filesystem::path& png);
  // Window points (event coordinates) to output pixels.
  Vec2 pointScale() const;

 private:
  SDL_Window* window_ = nullptr;
};

}  // namespace plat
