/*
 * Drives an Engine frame by frame through runFrame and handleEvent and checks what can be seen
 * from outside: frame count, time, saved images, raised signals and teardown order. The tests
 * outside WindowTest that build an engine start from headlessConfig, so they need no display.
 * Input is made by key() and windowEvent() and handed straight to handleEvent; where several
 * events must count as one round, they go onto SDL's queue for the next runFrame to take.
 * WindowTest opens windows on SDL's dummy driver to check fullscreen, resizing and coordinates.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/WindowSurface.h"
#include "platform/runtime/Driver.h"
#include "platform/runtime/Engine.h"

using namespace plat;

namespace {

// Clears its path at both ends but never creates it, so a test can check that the engine makes the
// folder itself. The process id keeps test programs running at the same time apart. Declare it
// before the Engine so that it is destroyed after it.
class TempDir {
 public:
  explicit TempDir(const char* tag)
      : path_(std::filesystem::temp_directory_path() / (std::string("bramble_") + tag + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The log's sinks and terminal switch are global to the process, so the destructor has to undo
// both or later tests would run silently with a stale sink attached.
struct Capture {
  Capture() : sink(std::make_shared<CaptureLogSink>()) {
    Log::addSink(sink);
    Log::setTerminalEnabled(false);
  }
  ~Capture() {
    Log::removeSink(sink);
    Log::setTerminalEnabled(true);
  }
  std::shared_ptr<CaptureLogSink> sink;
};

// The modifier travels inside the event, so Alt+Enter can be formed without touching SDL's own
// keyboard state.
SDL_Event key(SDL_Keycode k, bool down, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  e.key.keysym.mod = mod;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// The 2:1 size is relied on by the aspect test below.
EngineConfig headlessConfig() {
  EngineConfig c;
  c.headless = true;
  c.width = 64;
  c.height = 32;
  return c;
}

TEST(EngineTest, HeadlessRunsFixedFramesAndWritesEveryNthScreenshot) {
  TempDir dir("shots");
  EngineConfig c = headlessConfig();
  c.screenshotDir = dir.path();
  c.screenshotEvery = 4;
  Engine engine(c);
  EXPECT_TRUE(engine.headless());
  SceneObject* cam = engine.world().createObject("cam");
  cam->add<Camera>()->backgroundColor = Color{0, 1, 0, 1};
  EXPECT_EQ(runFrames(engine, 10), 0);
  EXPECT_EQ(engine.world().time.frameCount, 10u);
  // Headless time moves by a fixed 1/30 s per frame, so ten frames give 0.333 s however fast the
  // machine runs them.
  EXPECT_NEAR(engine.world().time.time, 10.0 / 30.0, 1e-6);
  // Files are numbered by frame, counting from one: with every fourth of ten frames saved, 4 and 8
  // are written and 12 is never reached.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "frame_000004.png"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "frame_000008.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "frame_000005.png"));
  EXPECT_EQ(engine.screenshotsTaken(), 2u);
  // Decoding the saved file shows that the camera's background colour reached the image, not just
  // that some file was written.
  auto pic = Picture::fromBytes(Resources::readFile(dir.path() / "frame_000008.png"));
  EXPECT_EQ(pic->width(), 64);
  EXPECT_EQ(pic->pixel(10, 10), (Color{0, 1, 0, 1}));
}

// Logic sees the output's shape on every frame, whether or not the frame is drawn.
struct AspectRecorder : Component {
  std::vector<float> seen;
  // Reads the camera of its own object, so it has to be added to an object that also has a Camera.
  void onFrame() override { seen.push_back(get<Camera>()->aspect()); }
};

TEST(EngineTest, HeadlessFramesAllSeeTheOutputSizeWhetherDrawnOrNot) {
  TempDir dir("shape");
  EngineConfig c = headlessConfig();
  c.screenshotDir = dir.path();
  // Of seven frames, 3 and 6 are saved; the recorder must still see an aspect of 64 / 32 = 2 on
  // the other five.
  c.screenshotEvery = 3;
  Engine engine(c);
  SceneObject* cam = engine.world().createObject("cam");
  cam->add<Camera>();
  auto* rec = cam->add<AspectRecorder>();
  runFrames(engine, 7);
  ASSERT_EQ(rec->seen.size(), 7u);
  for (float a : rec->seen) EXPECT_FLOAT_EQ(a, 2.0f) << "64 x 32 on every frame";
}

TEST(EngineTest, AWindowStartsAtEightyPercentOfTheDisplayAtSixteenByNine) {
  struct Case {
    int usableW, usableH, wantW, wantH;
  };
  // Worked through: 80% of 1920 x 1050 is 1536 x 840, and 840 * 16 / 9 = 1493.3, so height limits
  // the width. For 1024 x 768 the width limits instead: 819.2 * 9 / 16 = 460.8. Fractions are cut
  // off, not rounded. 400 x 300 would give 320 x 180, so the 480 x 320 minimum wins even though it
  // is larger than the usable area.
  const Case cases[] = {{1920, 1050, 1493, 840}, {1366, 728, 1035, 582}, {1024, 768, 819, 460}, {400, 300, 480, 320}};
  for (const Case& c : cases) {
    int w = 0, h = 0;
    WindowSurface::fitSize(c.usableW, c.usableH, 480, 320, w, h);
    EXPECT_EQ(w, c.wantW) << c.usableW << "x" << c.usableH;
    EXPECT_EQ(h, c.wantH) << c.usableW << "x" << c.usableH;
  }
}

TEST(EngineTest, MinimisingStopsTimeAndRaisesSuspendUntilRestored) {
  Capture log;
  Engine engine(headlessConfig());
  std::vector<bool> raised;
  engine.suspendChanged.add([&](bool on) { raised.push_back(on); });
  engine.runFrame();
  engine.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  engine.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));  // once only
  // A suspended engine still returns true, since false would tell the caller to stop; the frame
  // count below shows that no world frame ran.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(engine.runFrame());
  EXPECT_EQ(engine.world().time.frameCount, 1u);
  EXPECT_TRUE(engine.suspended());
  engine.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
  engine.runFrame();
  EXPECT_EQ(engine.world().time.frameCount, 2u);
  // Two counted frames make 2/30 s: the five suspended calls add nothing, and there is no catch-up
  // jump on restoring.
  EXPECT_NEAR(engine.world().time.time, 2.0 / 30.0, 1e-6);
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));

  raised.clear();
  // Hiding and showing raise the same signal as minimising and restoring, and the second SHOWN is
  // silent because nothing is suspended any more.
  engine.handleEvent(windowEvent(SDL_WINDOWEVENT_HIDDEN));
  engine.handleEvent(windowEvent(SDL_WINDOWEVENT_SHOWN));
  engine.handleEvent(windowEvent(SDL_WINDOWEVENT_SHOWN));
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));

  // Shown, hidden and shown again in one round of events, as an X server maps
  // a new window: nothing was minimised, nothing is logged.
  raised.clear();
  // Compared as a difference, because the minimising earlier in this test may already have logged
  // the line.
  const std::size_t minimisedLines = log.sink->count("window minimised");
  // Queued events are taken together by one runFrame, and the state after the last of them
  // decides. Passed to handleEvent one by one, as above, the hide would be raised at once.
  for (auto ev : {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED}) {
    SDL_Event e = windowEvent(ev);
    // SDL returns 1 for a queued event, 0 for a filtered one and a negative number on error.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  engine.runFrame();
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(log.sink->count("window minimised"), minimisedLines);
  // Hidden at the end of a round still pauses.
  SDL_Event hidden = windowEvent(SDL_WINDOWEVENT_HIDDEN);
  SDL_PushEvent(&hidden);
  engine.runFrame();
  EXPECT_EQ(raised, (std::vector<bool>{true}));
}

TEST(EngineTest, EventsReachSubscribersExceptTheOnesTheEngineKeeps) {
  Engine engine(headlessConfig());
  std::vector<std::pair<Uint32, SDL_Keycode>> seen;
  engine.sdlEvent.add([&](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) seen.emplace_back(e.type, e.key.keysym.sym);
  });
  struct Case {
    const char* what;
    SDL_Event down, up;
    bool passed;
  };
  // The Alt+Enter release carries no modifier, as when Alt is let go first. It looks just like a
  // plain Enter release, yet must be withheld, so the engine has to go by the press it kept and
  // not by the release alone.
  const Case cases[] = {
      {"plain Enter", key(SDLK_RETURN, true), key(SDLK_RETURN, false), true},
      {"Alt+Enter", key(SDLK_RETURN, true, KMOD_LALT), key(SDLK_RETURN, false), false},
      {"F11", key(SDLK_F11, true), key(SDLK_F11, false), false},
      {"F12", key(SDLK_F12, true), key(SDLK_F12, false), false},
      {"Escape", key(SDLK_ESCAPE, true), key(SDLK_ESCAPE, false), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    engine.handleEvent(c.down);
    engine.handleEvent(c.up);
    EXPECT_EQ(seen.size(), c.passed ? 2u : 0u);
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  engine.handleEvent(quit);
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_FALSE(engine.runFrame());
}

TEST(EngineTest, F12SavesTheNextFrame) {
  TempDir dir("f12");
  EngineConfig c = headlessConfig();
  c.screenshotDir = dir.path();
  Engine engine(c);
  engine.runFrame();
  // With no interval set and no key pressed, nothing is saved, and the folder is not even created.
  EXPECT_FALSE(std::filesystem::exists(dir.path()));
  // The key press itself writes nothing; it asks for the next frame to be saved, and that one
  // frame only.
  engine.handleEvent(key(SDLK_F12, true));
  engine.runFrame();
  EXPECT_EQ(engine.screenshotsTaken(), 1u);
  std::size_t files = 0;
  for (auto& f : std::filesystem::directory_iterator(dir.path())) files += f.path().extension() == ".png";
  EXPECT_EQ(files, 1u);
}

// Records, when destroyed, whether the engine's facilities were still there.
struct Facility {
  explicit Facility(std::vector<std::string>& log) : log(log) {}
  ~Facility() { log.push_back("facility gone"); }
  // Refers to the test's own vector, which therefore has to outlive the engine.
  std::vector<std::string>& log;
};
class Watcher : public Component {
 public:
  // Set by the test after add(), so it must be filled in before the object can be destroyed.
  std::vector<std::string>* log = nullptr;
  std::string name;

 protected:
  void onDestroy() override {
    bool drawing = world().service<RenderSystem>() != nullptr;
    log->push_back(name + (drawing ? " destroyed with drawing" : " destroyed without drawing"));
  }
};

TEST(EngineTest, ScenesAndKeptObjectsGoBeforeTheFacilitiesAndTheWorld) {
  std::vector<std::string> log;
  {
    // The inner block ends the engine's life while the log is still there to be written to and
    // then compared.
    Engine engine(headlessConfig());
    engine.own<Facility>(log);
    auto* kept = engine.world().createObject("manager")->add<Watcher>();
    kept->log = &log;
    kept->name = "manager";
    engine.world().keepAcrossScenes(&kept->object());
    SceneId scene = engine.world().createScene("Stage");
    engine.world().setActiveScene(scene);
    auto* local = engine.world().createObject("stage")->add<Watcher>();
    local->log = &log;
    local->name = "stage";
    engine.runFrame();
  }
  // The manager was created first but goes second, because kept objects outlast the scene's own.
  // Both still find the RenderSystem, and the owned Facility follows them.
  EXPECT_EQ(log, (std::vector<std::string>{"stage destroyed with drawing", "manager destroyed with drawing",
                                           "facility gone"}));
}

// SDL's dummy video driver gives real windows without a display.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Never a real window from a test run.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Has to happen before an Engine is built, because SDL reads the variable when its video part
    // starts.
    if (!driver) setenv("SDL_VIDEODRIVER", "dummy", 1);
    driver = std::getenv("SDL_VIDEODRIVER");
    if (std::string(driver) != "dummy") GTEST_SKIP() << "SDL_VIDEODRIVER is set to another driver";
  }
};

TEST_F(WindowTest, WindowToggleFullscreenAndResizeKeepDrawing) {
  EngineConfig c;
  c.width = 120;
  c.height = 80;
  c.minWidth = 100;
  c.minHeight = 60;
  c.softwareRenderer = true;
  Engine engine(c);
  ASSERT_FALSE(engine.headless());
  SceneObject* camObj = engine.world().createObject("cam");
  Camera* cam = camObj->add<Camera>();
  cam->backgroundColor = Color{1, 0, 0, 1};
  engine.runFrame(1 / 30.0f);
  EXPECT_EQ(engine.renderer().outputSize(), (Vec2{120, 80}));

  // The starting state is read rather than assumed; F11 and then Alt+Enter must cancel out, which
  // shows that both work the same switch.
  bool before = engine.window()->isFullscreen();
  engine.handleEvent(key(SDLK_F11, true));
  EXPECT_NE(engine.window()->isFullscreen(), before);
  engine.handleEvent(key(SDLK_RETURN, true, KMOD_RALT));
  EXPECT_EQ(engine.window()->isFullscreen(), before);

  // Asks for less than the configured minimum in both directions, so the window must stop at 100 x
  // 60.
  SDL_SetWindowSize(engine.window()->window(), 20, 10);
  int w = 0, h = 0;
  SDL_GetWindowSize(engine.window()->window(), &w, &h);
  EXPECT_EQ(w, 100) << "no smaller than the minimum";
  EXPECT_EQ(h, 60);
  SDL_SetWindowSize(engine.window()->window(), 200, 100);
  // The renderer's size and the camera's aspect are checked after a frame has run at the new
  // window size.
  engine.runFrame(1 / 30.0f);
  Vec2 out = engine.renderer().outputSize();
  EXPECT_EQ(out, (Vec2{200, 100}));
  EXPECT_NEAR(cam->aspect(), 2.0f, 1e-5f);
  // Window y grows downwards and screen y upwards, so in a window 100 high, y = 0 becomes 100.
  Vec2 s = engine.eventToScreen(0, 0);
  EXPECT_EQ(s, (Vec2{0, 100})) << "window top-left is screen top-left (y up)";
}

}  // namespace
