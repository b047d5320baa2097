/*
 * Ties the world, its render system and a window or off-screen surface into one frame sequence.
 * Each frame pumps SDL events first, which may quit, suspend or request a screenshot; then the
 * world steps, and a drawn frame is saved if due before it is presented. The frame counter rises
 * between the step and the saving, and both the screenshot schedule and file names depend on it.
 * While suspended, events are still pumped but the world and the counter stand still.
 */
#include "platform/runtime/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WindowSurface.h"

namespace plat {

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  world_ = std::make_unique<World>();
  eventsReady_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  if (!config_.headless) {
    try {
      WindowOptions wo;
      wo.title = config_.title;
      wo.width = config_.width;
      wo.height = config_.height;
      wo.fitToDisplay = config_.fitWindowToDisplay;
      wo.minWidth = config_.minWidth;
      wo.minHeight = config_.minHeight;
      wo.fullscreen = config_.fullscreen;
      wo.softwareRenderer = config_.softwareRenderer;
      wo.vsync = config_.vsync;
      auto win = std::make_unique<WindowSurface>(wo);
      // A borrowed pointer, taken before ownership moves to surface_; headless() tests it, so a
      // failed window makes the run headless.
      window_ = win.get();
      surface_ = std::move(win);
    } catch (const std::exception& e) {
      if (!config_.fallBackToHeadless) {
        // No destructor runs when the constructor throws, so the event subsystem is released here.
        if (eventsReady_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
        throw NoWindowError(e.what());
      }
      Log::error(std::string(e.what()) + "; running headless");
      config_.headless = true;
    }
  }
  if (!surface_) surface_ = std::make_unique<OffscreenSurface>(std::max(1, config_.width), std::max(1, config_.height));
  render_ = std::make_unique<RenderSystem>(*world_);
  render_->setSurface(surface_.get());
  // A window that shows a still scene presents nothing new.
  render_->skipUnchanged = !headless();
  // A run that never draws needs no pixels decoded ahead of being read.
  Picture::setDecodeAhead(!headless() || config_.renderHeadless || config_.screenshotEvery > 0);
}

Engine::~Engine() {
  // Scenes go first, while every facility their components use still exists.
  for (SceneId id : world_->loadedScenes()) world_->unloadScene(id);
  // Objects in the persistent scene are destroyed separately, still ahead of the owned facilities.
  for (SceneObject* o : world_->rootObjects(kPersistentScene)) world_->destroyImmediate(o);
  while (!owned_.empty()) owned_.pop_back();
  // The render system holds a reference to the world and a raw pointer to the surface, so it goes
  // before both.
  render_.reset();
  world_.reset();
  window_ = nullptr;
  surface_.reset();
  if (eventsReady_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void Engine::requestQuit(int exitCode) {
  quit_ = true;
  exitCode_ = exitCode;
}

bool Engine::runFrame() {
  float dt = config_.fixedDelta;
  if (!headless()) {
    std::int64_t now = wallClock().nowMs();
    // -1 means no previous frame, so the first frame and the first after a suspension use
    // fixedDelta. A 250 ms stall is cut to 100 ms at the default maxDelta.
    if (lastFrameMs_ >= 0) dt = std::clamp((now - lastFrameMs_) / 1000.0f, 0.0f, config_.maxDelta);
    lastFrameMs_ = now;
  }
  return runFrame(dt);
}

bool Engine::runFrame(float dt) {
  pumpEvents();
  if (quit_) return false;
  if (suspended_) {
    lastFrameMs_ = -1;  // the time spent minimised never reaches the world
    return true;
  }
  // Looks one frame ahead because frames_ has not risen yet: with screenshotEvery 10, frames_ at 9
  // turns drawing on, and takeScreenshots() then sees 10.
  bool shotDue = config_.screenshotEvery > 0 && (frames_ + 1) % static_cast<std::uint64_t>(config_.screenshotEvery) == 0;
  bool draw = !headless() || config_.renderHeadless || shotDue || shotRequested_;
  render_->setDrawing(draw);
  // A still scene could otherwise be skipped as unchanged just when its picture is wanted.
  if (shotRequested_) render_->redrawNextFrame();
  world_->step(dt);
  ++frames_;
  if (draw) {
    // SDL leaves the back buffer's contents undefined after presenting, so saving comes first.
    takeScreenshots();
    if (!render_->lastFrameSkipped()) surface_->present();
  }
  // The step itself may have requested a quit; that frame is still finished and counted.
  return !quit_;
}

void Engine::pumpEvents() {
  if (!eventsReady_) return;
  // A window hidden and shown again within one round (X servers do so as a
  // window first maps) was never away: only where the round ends counts.
  pumping_ = true;
  pendingSuspend_ = -1;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
  pumping_ = false;
  // Hidden then shown sets 1, then 0, so only "shown" is applied, and a running engine raises
  // nothing.
  if (pendingSuspend_ >= 0) setSuspended(pendingSuspend_ == 1);
}

void Engine::noteVisible(bool visible) {
  // Outside a pump, as with an injected event, there is no round to wait for and the change
  // applies at once.
  if (pumping_) pendingSuspend_ = visible ? 0 : 1;
  else setSuspended(!visible);
}

void Engine::setSuspended(bool on) {
  // Repeated reports of the same state stop here, so subscribers hear only real changes.
  if (suspended_ == on) return;
  suspended_ = on;
  Log::info(on ? "window minimised: paused" : "window restored: running");
  suspendChanged.raise(on);
}

void Engine::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      requestQuit(0);
      return;
    case SDL_WINDOWEVENT:
      render_->redrawNextFrame();  // shown, uncovered or resized: draw afresh
      // Window managers differ: some hide instead of minimising, some show instead of restoring.
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) noteVisible(false);
      if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
          e.window.event == SDL_WINDOWEVENT_SHOWN)
        noteVisible(true);
      break;
    // Applied immediately, even in the middle of a pumping round, unlike the window events above.
    case SDL_APP_WILLENTERBACKGROUND:
      setSuspended(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setSuspended(false);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      SDL_Keycode key = e.key.keysym.sym;
      bool down = e.type == SDL_KEYDOWN;
      bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
      if (key == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) {
        if (down && !e.key.repeat && window_) window_->toggleFullscreen();
        // Remembers that this Enter's press was withheld, so its release is withheld too. A
        // release with Alt still down clears the flag here.
        if (enter) swallowEnterUp_ = down;
        return;
      }
      if (enter && !down && swallowEnterUp_) {
        swallowEnterUp_ = false;  // the Enter of Alt+Enter, released after Alt
        return;
      }
      if (key == SDLK_F12) {
        if (down && !e.key.repeat) requestScreenshot();
        return;
      }
      break;
    }
    default:
      break;
  }
  sdlEvent.raise(e);
}

void Engine::requestScreenshot(std::filesystem::path path) {
  // One request is held at a time: a second before the next drawn frame replaces the first one's
  // path.
  shotRequested_ = true;
  shotPath_ = std::move(path);
}

std::filesystem::path Engine::nextManualShotPath() {
  std::filesystem::path dir = config_.screenshotDir.empty() ? std::filesystem::path("screenshots") : config_.screenshotDir;
  char name[64];
  std::snprintf(name, sizeof name, "shot_%lld_%06llu.png", static_cast<long long>(wallClock().unixMs()),
                static_cast<unsigned long long>(frames_));
  return dir / name;
}

void Engine::takeScreenshots() {
  if (config_.screenshotEvery > 0 && frames_ % static_cast<std::uint64_t>(config_.screenshotEvery) == 0) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frames_));
    if (surface_->savePng(config_.screenshotDir / name)) ++screenshots_;
  }
  if (shotRequested_) {
    // Cleared before saving, so a failed save is not retried every frame.
    shotRequested_ = false;
    std::filesystem::path p = shotPath_.empty() ? nextManualShotPath() : shotPath_;
    if (surface_->savePng(p)) {
      ++screenshots_;
      Log::info("screenshot saved: " + p.string());
    }
  }
}

Vec2 Engine::eventToScreen(float x, float y) const {
  Vec2 out = render_->outputSize();
  Vec2 scale = window_ ? window_->pointScale() : Vec2{1, 1};
  // Events count y downwards and the screen upwards: with 1440 output rows and a scale of 2, y =
  // 100 becomes 1440 - 200 = 1240.
  return {x * scale.x, out.y - y * scale.y};
}

}  // namespace plat
