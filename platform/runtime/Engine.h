#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

union SDL_Event;

namespace plat {

class RenderSystem;
class RenderSurface;
class WindowSurface;

struct EngineConfig {
  bool headless = false;
  bool fullscreen = false;
  bool softwareRenderer = false;
  // When no window opens: run headless (logged), or throw NoWindowError.
  bool fallBackToHeadless = true;
  // A window presents in step with the display's refresh.
  bool vsync = true;
  // Headless output size; a window's size when fitWindowToDisplay is off.
  int width = 1280, height = 720;
  // On: a window opens at 80 % of the display's usable area, at 16:9, so it
  // never outgrows a small screen; off, it opens at width x height.
  bool fitWindowToDisplay = false;
  // The window cannot be made smaller than this (0: no limit).
  int minWidth = 0, minHeight = 0;
  std::string title = "Bramblecove";
  // Headless: every screenshotEvery-th frame goes to screenshotDir (0: none).
  // In a window F12 saves into screenshotDir ("screenshots" when empty).
  std::filesystem::path screenshotDir;
  int screenshotEvery = 0;
  // Headless frame time.
  float fixedDelta = 1.0f / 30.0f;
  // Headless runs draw off-screen only when they take screenshots, unless this is set.
  bool renderHeadless = false;
  // Longest frame time a window run hands the world (after a stall or a drag of the window).
  float maxDelta = 0.1f;
};

// The window asked for could not be opened (and EngineConfig::fallBackToHeadless is off).
struct NoWindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Owns the world, its render system and the surface, and runs one frame per
// call; a driver decides how often (see Driver.h). SDL events are pumped at
// the start of each frame and handed to `sdlEvent` subscribers (input), except
// the ones the engine keeps for itself (F11, Alt+Enter, F12, quit).
class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return config_; }
  World& world() { return *world_; }
  RenderSystem& renderer() { return *render_; }
  RenderSurface* surface() { return surface_.get(); }
  // Null in a headless run.
  WindowSurface* window() const { return window_; }
  bool headless() const { return window_ == nullptr; }

  // Runs one frame: events, then (unless minimised) the world's step with its
  // drawing, screenshots, and presenting. Returns false once quitting.
  bool runFrame();
  // The same with an explicit frame time.
  bool runFrame(float dt);

  void requestQuit(int exitCode = 0);
  bool quitRequested() const { return quit_; }
  int exitCode() const { return exitCode_; }

  // Every pumped SDL event the engine does not swallow.
  Event<const SDL_Event&> sdlEvent;
  // true: the window was minimised (time stops, audio should fall silent); false: restored.
  Event<bool> suspendChanged;
  bool suspended() const { return suspended_; }

  // Handles one event as if pumped (tests inject events through it).
  void handleEvent(const SDL_Event& e);

  // Saves the frame about to be drawn at the end of the next frame.
  void requestScreenshot(std::filesystem::path path = {});
  std::size_t screenshotsTaken() const { return screenshots_; }

  // Window event coordinates (points) to screen pixels (origin bottom-left).
  Vec2 eventToScreen(float x, float y) const;

  // A facility owned by the engine: destroyed in reverse order after the
  // scenes are unloaded and before the world goes.
  template <class T, class... Args>
  T& own(Args&&... args) {
    auto holder = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
    T& ref = holder->value;
    owned_.push_back(std::move(holder));
    return ref;
  }

  std::uint64_t framesRun() const { return frames_; }

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder : HolderBase {
    template <class... Args>
    explicit Holder(Args&&... args) : value(std::forward<Args>(args)...) {}
    T value;
  };

  void pumpEvents();
  void setSuspended(bool on);
  void noteVisible(bool visible);
  void takeScreenshots();
  std::filesystem::path nextManualShotPath();

  EngineConfig config_;
  std::unique_ptr<World> world_;
  std::unique_ptr<RenderSurface> surface_;
  WindowSurface* window_ = nullptr;
  std::unique_ptr<RenderSystem> render_;
  std::vector<std::unique_ptr<HolderBase>> owned_;
  bool quit_ = false;
  bool pumping_ = false;
  int pendingSuspend_ = -1;  // while pumping: -1 no change, 0 shown, 1 hidden
  int exitCode_ = 0;
  bool suspended_ = false;
  bool eventsReady_ = false;
  bool shotRequested_ = false;
  bool swallowEnterUp_ = false;
  std::filesystem::path shotPath_;
  std::size_t screenshots_ = 0;
  std::uint64_t frames_ = 0;
  std::int64_t lastFrameMs_ = -1;
};

}  // namespace plat
