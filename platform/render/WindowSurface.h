#pragma once
#include <filesystem>
#include <string>

#include "platform/render/RenderSurface.h"

struct SDL_Window;

namespace plat {

struct WindowOptions {
  std::string title = "Bramblecove";
  int width = 1280, height = 720;
  // Opens at 80 % of the display's usable area at 16:9 instead (width x height when the display is unknown).
  bool fitToDisplay = false;
  int minWidth = 0, minHeight = 0;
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
  // The window size for a display's usable area: 80 % of it at 16:9, at least the minimum size.
  static void fitSize(int usableW, int usableH, int minW, int minH, int& w, int& h);
  // The picture window lists and task bars show; false (logged) when the file cannot be read.
  bool setIcon(const std::filesystem::path& png);
  // Window points (event coordinates) to output pixels.
  Vec2 pointScale() const;

 private:
  SDL_Window* window_ = nullptr;
};

}  // namespace plat
