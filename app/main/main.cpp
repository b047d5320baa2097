// The app's executable: reads the command line, sets up the engine and its
// facilities, loads the first scene and runs frames until quit (or --frames).
#include <BuildVersion.h>
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayDriver.h"
#include "app/autoplay/Monkey.h"
#include "app/autoplay/StagePlayer.h"
#include "app/core/BuildSettings.h"
#include "app/core/GameManager.h"
#include "app/core/PrefKeys.h"
#include "app/flow/DataInitializer.h"
#include "app/flow/GameSceneController.h"
#include "app/main/CommandLine.h"
#include "app/main/DesktopMotion.h"
#include "app/main/ProcessMemory.h"
#include "app/parents/CalmMotion.h"
#include "app/parents/NetworkLedger.h"
#include "app/parents/ParentSettings.h"
#include "app/registry/AppRegistry.h"
#include "modules/popup/intro/IntroSplash.h"
#include "modules/popup/lobby/Lobby.h"
#include "modules/standin/EmbeddedStandin.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/http/HttpClient.h"
#include "platform/input/PointerInput.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WindowSurface.h"
#include "platform/runtime/Driver.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Schema.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIInputLink.h"
#ifdef BRAMBLE_DEV_TOOLS
#include "app/dev/DevTypes.h"
#include "app/dev/FrameCosts.h"
#include "app/dev/StoreChurn.h"
#endif

namespace {

using Bramblecove::CommandLine;

// Used when --scene is absent, both to look for a scene file and to name the scene built in code
// when there is none.
constexpr const char* kFirstScene = "Intro";
// Begins with a semicolon because it is appended to a message that has already said what went
// wrong.
constexpr const char* kNoWindowHint =
    "; --headless runs without one (bramblecove --headless --autoplay --game all plays every game by itself)";

// A DISPLAY or WAYLAND_DISPLAY that is set but empty counts as absent. This only looks at the
// environment; opening the window can still fail, and run handles that where it makes the engine.
bool displayAvailable() {
  if (std::getenv("SDL_VIDEODRIVER")) return true;  // the user chose a driver; let it try
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// --fresh: a new folder under the system's temporary folder, removed at exit.
struct FreshDataDir {
  // Filled in only once the folder exists, so the destructor has nothing to remove in a run
  // without --fresh or after a failed attempt. run declares this before the engine, so the folder
  // goes after the engine does.
  std::filesystem::path path;
  ~FreshDataDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// Until the content has its own first scene: the start-up component and a camera.
void buildFirstSceneInCode(plat::World& world) {
  plat::SceneId id = world.createScene(kFirstScene);
  world.setActiveScene(id);
  plat::SceneObject* cam = world.createObject("Main Camera");
  cam->tag = "MainCamera";
  cam->setPosition({0, 0, -10});
  cam->add<plat::Camera>();
  world.createObject("Intro")->add<Nuvra::Module::Core::DataInitializer>();
  // The load is announced once both objects are in place, as it would be for a scene whose content
  // is complete, and the pending starts follow before the first frame.
  world.announceLoaded(id);
  world.runPendingStarts();
}

// --quit-in-lobby / --quit-in-scene NAME: at the end of the first frame with
// the scene live (drawn and presented, for the lobby, also headless), prints
// the wall clock (a start-up benchmark subtracts its own launch time) and
// quits with 0.
struct QuitInScene : plat::WorldSystem {
  // Set by run before the system is added; while it is null, endOfFrame does nothing.
  plat::Engine* engine = nullptr;
  std::string scene;
  // Set for the lobby only: the frame is then drawn and presented before the clock is read.
  bool draw = false;
  QuitInScene() { order = 1 << 20; }  // after the engine's own drawing
  void endOfFrame(plat::World& world) override {
    const plat::SceneInfo* s = world.scene(world.activeScene());
    // Once a quit has been requested this stays quiet, so the line is printed once and an exit
    // code asked for by someone else is not replaced by 0.
    if (!engine || engine->quitRequested() || !s || s->name != scene) return;
    if (draw && engine->surface()) {
      // Drawing may be off in a headless run, so it is switched on before this extra render.
      engine->renderer().setDrawing(true);
      engine->renderer().render();
      engine->surface()->present();
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The seconds are widened before the multiplication, and the sum is formed before it is
    // printed: 2 s and 5 ns print as 2000000005. endl flushes, so a benchmark reading a pipe gets
    // the line at once.
    std::cout << "startup: " << scene << " frame drawn at unix_ns "
              << static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec << std::endl;
    engine->requestQuit(0);
  }
};

// The parents' choices from the store, this run's flags over them, and the
// ledger of what goes out (nothing at all while the network is off).
void applyParentChoices(const CommandLine& cl, const std::filesystem::path& ledgerDir) {
  using Nuvra::Module::Core::ParentSettings;
  ParentSettings::ApplyNetwork();
  // The folder is empty when the store could not be opened on disk and lives in memory.
  Nuvra::Module::Core::NetworkLedger::Open(ledgerDir);
  ParentSettings::RunOverrides o;
  o.playMinutes = cl.playMinutes;
  Nuvra::Module::Core::EAssistLevel level{};
  // A level that does not parse leaves the override unset, so the stored choice stands.
  if (cl.assist && ParentSettings::ParseAssist(cl.assist->c_str(), level)) o.assist = level;
  // The order matters: with --reduced-motion given, or --headless, the desktop is not asked and no
  // child process is started.
  o.calmMotion = cl.reducedMotion || (!cl.headless && Bramblecove::DesktopPrefersReducedMotion());
  ParentSettings::SetRunOverrides(o);
  // Read back after the overrides are set, so the log line shows what this run goes by and not
  // just what is stored. Zero or fewer minutes is reported as unlimited.
  const int minutes = ParentSettings::PlayMinutes();
  const auto voice = ParentSettings::VoiceChoice();
  plat::Log::info(std::string("parents' choices: play time ") +
                  (minutes > 0 ? std::to_string(minutes) + " min a day" : "unlimited") + ", assist " +
                  ParentSettings::AssistName(ParentSettings::Assist()) + ", calm motion " +
                  (ParentSettings::CalmMotion() ? "on" : "off") + ", voices " +
                  (!voice ? "as the text" : *voice == Nuvra::Module::Core::ELanguage::Korean ? "Korean" : "English") +
                  ", network " + (ParentSettings::NetworkOn() ? "on" : "off"));
}

// Returns 2 for options refused here (--content, --game, --server, or --quit-in-lobby without
// consent), 1 for other failures to start, 0 after a storm with no games to follow, and otherwise
// the code the frames ended with. Many locals do their work in their destructors, which run in
// reverse order of declaration, so moving a declaration can change what is still alive when
// another one cleans up.
int run(const CommandLine& cl) {
  namespace fs = std::filesystem;
  // A file-size limit makes a write fail instead of killing the app: the
  // store keeps its last file and says so.
  std::signal(SIGXFSZ, SIG_IGN);
  // Last out of this function, after the engine and its requests are gone.
  struct StopEmbeddedServer {
    ~StopEmbeddedServer() { standin::StopEmbedded(); }
  } stopEmbeddedServer;
  // Without --seed the clock's milliseconds are used. The value is logged at the start, so the run
  // can be repeated with --seed.
  std::uint64_t seed = cl.seed ? *cl.seed : static_cast<std::uint64_t>(plat::wallClock().unixMs());
  plat::Random::seed(seed);

  // A run that nothing ends needs a window: headless, it would spin unseen for ever.
  const bool runEnds = cl.frames >= 0 || cl.autoplay || cl.monkey >= 0 || cl.quitInLobby || cl.quitInScene || cl.frameCosts;
  // A run that ends by itself passes here even without a display: --autoplay, for one, goes on and
  // is switched to headless when the engine's settings are filled in.
  if (!cl.headless && !runEnds && !displayAvailable()) {
    plat::Log::error(std::string("no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set") + kNoWindowHint);
    return 1;
  }

  if (cl.contentDir) {
    fs::path dir = *cl.contentDir;
    std::error_code ec;
    // With the error code given, a path that is missing or cannot be read is reported as not a
    // folder instead of throwing.
    if (!fs::is_directory(dir, ec)) {
      std::cerr << "bramblecove: --content " << dir.string() << " is not a folder\n";
      return 2;
    }
    plat::Resources::setContentRoot(dir);
  } else if (plat::Resources::defaultRoots().empty()) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // The path named is worked out from the executable's own place: for /opt/app/bin/bramblecove
    // it is /opt/app/share/bramblecove.
    std::cerr << "bramblecove: cannot find the content: neither " << (self.parent_path().parent_path() / "share/bramblecove").string()
              << " nor a " << plat::Resources::kRootsFile << " beside " << self.string() << " (see --content DIR)\n";
    return 1;
  }

  std::vector<Nuvra::Module::Core::EGameType> autoplayGames;
  // --game is looked at only with --autoplay. The message below dereferences cl.game, which relies
  // on ParseGames accepting the default "all".
  if (cl.autoplay && !Bramblecove::Autoplay::AutoplayDriver::ParseGames(cl.game.value_or("all"), autoplayGames)) {
    std::cerr << "bramblecove: --game takes Bramblecove_GuessWho, Bramblecove_LesserPanda, Bramblecove_CrocodileBus,"
                 " Bramblecove_DodiDozodo, Bramblecove_VuravuHouse (or the same without Bramblecove_) or all, not '"
              << *cl.game << "'\n";
    return 2;
  }

  FreshDataDir fresh;
  if (cl.fresh) {
    std::string tmpl = (fs::temp_directory_path() / "bramblecove-fresh-XXXXXX").string();
    // mkdtemp writes the final name over the six X characters, so it needs the string's own buffer
    // and not a copy. The path is handed to fresh only after the folder has been made.
    if (!mkdtemp(tmpl.data())) {
      plat::Log::error("--fresh: cannot make a temporary data folder under " + fs::temp_directory_path().string());
      return 1;
    }
    fresh.path = tmpl;
  }
  // --fresh wins over a data folder given on the command line; the default folder is used when
  // neither is there.
  fs::path dataDir = cl.fresh ? fresh.path
                              : (cl.dataDir ? fs::path(*cl.dataDir) : plat::FileKeyValueStore::defaultDataDir());
  // Turns true only after the store has opened on disk. It decides whether the ledger below is
  // given the data folder.
  bool storeInFolder = false;
  try {
    plat::setKeyValueStore(std::make_shared<plat::FileKeyValueStore>(dataDir));
    storeInFolder = true;
  } catch (const plat::StoreLockedError& e) {
    // A locked folder belongs to a running instance, so the run stops here. Other failures reach
    // the next handler and carry on in memory.
    plat::Log::error(std::string("bramblecove is already running with this data folder: ") + e.what());
    return 1;
  } catch (const std::exception& e) {
    // A data folder that cannot be used: run, but keep the user's choices in memory only.
    plat::Log::error(dataDir.empty() ? std::string("no home folder (neither XDG_DATA_HOME nor HOME is set); "
                                                   "settings are kept in memory and will not be kept")
                                     : std::string("cannot use the data folder ") + dataDir.string() + ": " +
                                           e.what() + "; settings will not be kept");
    plat::setKeyValueStore(std::make_shared<plat::MemoryKeyValueStore>());
  }

  // Has to come after the store is set, since the choices are read from it, and before the HTTP
  // client is made, so that the network choice is already in force.
  applyParentChoices(cl, storeInFolder ? dataDir : fs::path());

  // Changes the default only when --lang is given; anything other than "ko" selects English.
  if (cl.lang)
    Nuvra::Module::Core::GameManager::SetSystemLanguageDefault(
        *cl.lang == "ko" ? Nuvra::Module::Core::ELanguage::Korean : Nuvra::Module::Core::ELanguage::English);

  // Read before the server is chosen, because the server mode and the development setting used
  // there come from these settings.
  std::string settingsError;
  const bool settingsRead = cl.settingsFile
                                ? Nuvra::Module::Core::BuildSettings::LoadFile(*cl.settingsFile, &settingsError)
                                : Nuvra::Module::Core::BuildSettings::LoadProfile("default", &settingsError);
  if (!settingsRead) {
    plat::Log::error("cannot read the build settings: " + settingsError);
    return 1;
  }

  // The consent screen waits for a person: a start-up measurement on a folder
  // without consent would never reach the lobby.
  if (cl.quitInLobby && !cl.autoplay &&
      plat::keyValueStore().getInt(Nuvra::Module::Core::NuvraPrefKeys::privacyPolicy, 0) == 0) {
    std::cerr << "bramblecove: --quit-in-lobby needs the consent given in this data folder; add --autoplay to "
                 "accept it on the way\n";
    return 2;
  }

  // The maker's server: the embedded stand-in unless an address is given.
  std::string serverChoice = cl.server.value_or(
      Nuvra::Module::Core::BuildSettings::Get().serverMode == "embedded" ? "embedded" : "");
  if (cl.server) {
    std::string why;
    // Only an address from the command line is checked. Plain http is allowed to a remote host
    // when the settings are for development, and otherwise to loopback alone.
    if (!Bramblecove::ServerChoiceUsable(*cl.server, !Nuvra::Module::Core::BuildSettings::Get().development, &why)) {
      std::cerr << "bramblecove: --server " << *cl.server << ": " << why << "\n";
      return 2;
    }
  }
  // rfind with position 0 tests for a prefix. substr(9) then drops "embedded:", nine characters,
  // so "embedded:NAME" leaves NAME, while a bare "embedded" means the scenario "normal".
  if (serverChoice == "embedded" || serverChoice.rfind("embedded:", 0) == 0) {
    // "embedded:NAME" serves the stand-in's scenario NAME (broken and hostile servers among them).
    const std::string scenario = serverChoice == "embedded" ? "normal" : serverChoice.substr(9);
    std::string why;
    if (standin::StandinServer* server = standin::StartEmbedded(scenario, &why))
      plat::Log::info("embedded server on " + server->baseUrl());
    else
      plat::Log::error("the embedded server did not start: " + why);
  } else if (!serverChoice.empty()) {
    // Reached for an address only. With an empty choice the build settings keep the server they
    // already have.
    Nuvra::Module::Core::BuildSettings::PointAtServer(serverChoice);
  }

  plat::EngineConfig cfg;
  cfg.headless = cl.headless;
  // From here on cfg.headless is the value to go by, not cl.headless, since a missing display can
  // turn it on.
  if (!cfg.headless && !displayAvailable()) {
    plat::Log::info("no display: running headless");
    cfg.headless = true;
  }
  // Only a run that ends by itself may go on without a window if one cannot be opened; for the
  // others the engine reports NoWindowError, caught below.
  cfg.fallBackToHeadless = runEnds;
  cfg.fullscreen = cl.fullscreen.value_or(false);
  cfg.softwareRenderer = cl.softwareRenderer;
  cfg.minWidth = 480;
  cfg.minHeight = 320;
  if (cl.size) {
    cfg.width = cl.size->first;
    cfg.height = cl.size->second;
  } else {
    cfg.fitWindowToDisplay = true;
  }
  // The default lies inside the data folder, so with --fresh the screenshots are removed along
  // with it unless another folder is given.
  if (cl.screenshotDir) cfg.screenshotDir = *cl.screenshotDir;
  else cfg.screenshotDir = dataDir / "screenshots";
  // Periodic screenshots are for headless runs; in a window the interval is set to 0, whatever was
  // asked.
  cfg.screenshotEvery = cfg.headless ? cl.screenshotEvery : 0;
  // What is measured is drawn: every frame, also headless.
  if (cl.frameCosts || cl.draw) cfg.renderHeadless = true;

  // Nobody watches a headless run: links from it are logged, not opened.
  if (cfg.headless) setenv("BRAMBLE_NO_BROWSER", "1", 0);

  // Held by pointer so that construction can sit inside the try block while the engine lives on to
  // the end of run.
  std::unique_ptr<plat::Engine> engineHolder;
  try {
    engineHolder = std::make_unique<plat::Engine>(cfg);
  } catch (const plat::NoWindowError& e) {
    plat::Log::error(e.what() + std::string(kNoWindowHint));
    return 1;
  }
  plat::Engine& engine = *engineHolder;
  plat::World& world = engine.world();
  // There is no window in a headless run, and an icon missing from the content is simply not set.
  if (plat::WindowSurface* window = engine.window())
    if (auto icon = plat::Resources::resolve("desktop/window-icon", {".png"})) window->setIcon(*icon);
  // A headless run reads time from its frames only, so the same seed plays the same run.
  struct FrameClockWhileHeadless {
    // Notes at construction whether the clock was replaced, so the destructor undoes just that. It
    // is declared after the engine and so destroyed before it, which keeps the clock from
    // outliving the world time it reads.
    explicit FrameClockWhileHeadless(plat::Engine& e) : on(e.headless()) {
      if (on) plat::setWallClock(std::make_shared<plat::FrameWallClock>(e.world().time));
    }
    ~FrameClockWhileHeadless() {
      if (on) plat::setWallClock(nullptr);
    }
    bool on;
  } frameClock(engine);
  plat::Log::info(std::string("Bramblecove ") + BRAMBLE_VERSION + " starting: " +
                  (engine.headless() ? "headless" : "window") + ", seed " + std::to_string(seed) +
                  (cl.frames >= 0 ? ", " + std::to_string(cl.frames) + " frames" : "") + ", data " + dataDir.string() +
                  (cl.contentDir ? ", content " + *cl.contentDir : ""));

  // Facilities, in the order their systems should be made.
  // Headless, loads and the server's answers end at fixed frames, so a run can be replayed.
  auto& loader = engine.own<plat::SceneLoader>(world);
  loader.waitForWorker = engine.headless();
  plat::HttpSettings http;
  http.waitForAnswers = engine.headless();
  // The engine owns what own makes and hands back a reference, so loader, sound and ui stay valid
  // as long as the engine does.
  engine.own<plat::HttpClient>(world, http);
  engine.own<plat::TweenSystem>(world);
  plat::AudioOptions audio;
  // Read as (headless or muted) ? Null : Device.
  audio.output = engine.headless() || cl.mute ? plat::AudioOptions::Output::Null : plat::AudioOptions::Output::Device;
  if (cl.mute) plat::Log::info("sound: muted (--mute)");
  audio.record = false;
  if (cl.recordAudio) {
    // Recording takes the null device even in a window, so nothing is heard while it is on.
    audio.output = plat::AudioOptions::Output::Null;
    audio.recordWav = *cl.recordAudio;
    audio.record = true;
  }
  auto& sound = engine.own<plat::AudioSystem>(world, audio);
  struct PlayLog {
    // A reference into the engine's audio system. It is still valid in the destructor, because
    // playLog is declared after the engine and goes first.
    plat::AudioSystem& sound;
    // Empty when nothing is recorded, and then no log is written. Otherwise it is the recording's
    // name with an ending: mix.wav gives mix.wav.plays.tsv.
    std::string path;
    ~PlayLog() {
      if (path.empty()) return;
      std::ofstream out(path);
      // The default six digits would print 1234.5678 as 1234.57, too coarse for matching times in
      // a long recording.
      out.precision(12);
      out << "start\tend\tclip\n";
      // A clip still playing at the end has no stop time and gets -1 in the end column.
      for (const plat::PlayRecord& r : sound.plays())
        out << r.startTime << '\t' << (r.end == plat::PlayRecord::End::Playing ? -1.0 : r.stopTime) << '\t' << r.clip
            << '\n';
      if (!out) plat::Log::error("cannot write the play log " + path);
    }
  } playLog{sound, cl.recordAudio ? *cl.recordAudio + ".plays.tsv" : std::string()};
  engine.suspendChanged.add([&sound](bool suspended) { sound.setSuspended(suspended); });

  auto& pointers = plat::PointerInput::instance();
  // The camera is looked up on each call because a scene change replaces it. With no main camera
  // the point's x and y are passed through as they are.
  pointers.setWorldToScreen([&world](plat::Vec3 p) {
    plat::Camera* cam = plat::Camera::main(world);
    return cam ? cam->worldToScreen(p) : plat::Vec2{p.x, p.y};
  });
  auto& ui = engine.own<plat::UIEventSystem>(world);
  engine.own<plat::UIInputLink>(ui, pointers);
  engine.sdlEvent.add([&engine, &pointers](const SDL_Event& e) {
    // Refreshed ahead of each event, so that a pointer position after a resize is read against the
    // present output size.
    pointers.setScreenSize(engine.renderer().outputSize());
    pointers.handleSdlEvent(e);
  });

  // Must be done before the first scene is loaded below, as scene files name their components by
  // type.
  Bramblecove::RegisterAllTypes(plat::types());
#ifdef BRAMBLE_DEV_TOOLS
  Bramblecove::RegisterDevTypes(plat::types());
#endif
  // Asks the engine and not the command line, because the engine may have fallen back to headless.
  Nuvra::Module::Popup::IntroSplash::SetSplashesEnabled(!engine.headless() && !cl.skipIntro);

  std::unique_ptr<Bramblecove::Autoplay::AutoplayDriver> autoplay;
  // Kept outside the block because the driver is made either just below or, when a storm runs
  // first, after that storm.
  Bramblecove::Autoplay::AutoplayDriver::Options autoplayOptions;
  if (cl.autoplay) {
    Bramblecove::Autoplay::AutoplayDriver::Options& o = autoplayOptions;
    // --loops N: the same games N times over; the resident size is reported after each round.
    for (int loop = 0; loop < cl.loops; ++loop) o.games.insert(o.games.end(), autoplayGames.begin(), autoplayGames.end());
    // The lambda is mutable so it can count finished games across calls. With 5 games and --loops
    // 2, the fifth line containing " finished in " reports loop 1 of 2 and the tenth loop 2 of 2.
    // The test for 0 comes before the modulo, which would otherwise divide by zero.
    o.print = [perLoop = autoplayGames.size(), loops = cl.loops, played = std::size_t{0}](const std::string& line) mutable {
      std::cout << line << std::endl;
      if (line.find(" finished in ") == std::string::npos || perLoop == 0) return;
      if (++played % perLoop == 0 && loops > 1)
        std::cout << "autoplay: loop " << played / perLoop << " of " << loops << " done, "
                  << Bramblecove::ProcessMemory::Describe() << std::endl;
    };
    o.quit = [&engine](int code) { engine.requestQuit(code); };
    // With --frames the run ends there, on the bedtime screen if time ran out.
    o.quitAtBedtime = cl.frames < 0;
    o.checkView = cl.checkView;
    // Any value other than "back" leaves by the exit button.
    if (cl.leave)
      o.leave = *cl.leave == "back" ? Bramblecove::Autoplay::AutoplayDriver::Options::Leave::BackKey
                                    : Bramblecove::Autoplay::AutoplayDriver::Options::Leave::ExitButton;
    // With --monkey the driver waits, so that it does not play while random input is being sent.
    if (cl.monkey < 0)
      autoplay = std::make_unique<Bramblecove::Autoplay::AutoplayDriver>(world, o, Bramblecove::AllStagePlayers());
  }

  std::string first = cl.scene.value_or(kFirstScene);
  // A scene asked for by name must exist. Only the default one may be missing, and it is then
  // built in code.
  if (plat::SceneLoader::sceneFile(first)) {
    loader.loadNow(first);
  } else if (cl.scene) {
    plat::Log::error("no scene named \"" + first + "\"");
    return 1;
  } else {
    buildFirstSceneInCode(world);
  }

#ifdef BRAMBLE_DEV_TOOLS
  std::unique_ptr<Bramblecove::StoreChurn> churn;
  if (cl.storeChurn) churn = std::make_unique<Bramblecove::StoreChurn>(world);
#endif

  // One budget for the storm and the games: with --frames 100, a storm that ends after 30 frames
  // leaves 70. A negative value means no limit and is never counted down.
  std::int64_t framesLeft = cl.frames;
  std::unique_ptr<Bramblecove::Autoplay::Monkey> monkey;
  if (cl.monkey >= 0) {
    // The storm runs first; the games, if asked for, are played after it from the lobby.
    Bramblecove::Autoplay::Monkey::Options mo;
    mo.events = static_cast<std::uint64_t>(cl.monkey);
    mo.seed = seed;
    mo.scenes = Bramblecove::Autoplay::Monkey::ShippedScenes();
    mo.screenSize = [&engine] { return engine.renderer().outputSize(); };
    mo.print = [](const std::string& line) { std::cout << line << std::endl; };
    // Random input can hit the lobby's quit button; this handler keeps that from ending the storm.
    // It is cleared once the loop is over, so that quitting works again for the games.
    Nuvra::Module::Popup::Lobby::SetQuitHandler([] { plat::Log::info("monkey: the app was asked to quit; it stays"); });
    monkey = std::make_unique<Bramblecove::Autoplay::Monkey>(world, mo);
    // Ends on a quit, on a finished storm or on a spent budget; -1 never becomes 0, so it sets no
    // limit.
    while (!engine.quitRequested() && !monkey->finished() && framesLeft != 0) {
      if (!engine.runFrame()) break;
      if (framesLeft > 0) --framesLeft;
    }
    Nuvra::Module::Popup::Lobby::SetQuitHandler({});
    // If the storm was cut short by a quit or by the frame budget, no driver is made and control
    // falls through to the code below.
    if (monkey->finished() && !engine.quitRequested()) {
      if (!cl.autoplay) return 0;
      // The storm can stop in any scene, so the lobby is loaded before the driver is made.
      loader.loadNow(Nuvra::Module::Core::GameSceneController::GetLobbySceneName());
      autoplay = std::make_unique<Bramblecove::Autoplay::AutoplayDriver>(world, autoplayOptions,
                                                                       Bramblecove::AllStagePlayers());
    }
  }
  QuitInScene quitInScene;
  quitInScene.engine = &engine;
  quitInScene.draw = cl.quitInLobby;
  // --quit-in-lobby wins over --quit-in-scene. An empty name means neither was given, and the
  // system is not added.
  quitInScene.scene = cl.quitInLobby ? Nuvra::Module::Core::GameSceneController::GetLobbySceneName()
                                     : cl.quitInScene.value_or("");
  if (!quitInScene.scene.empty()) engine.world().addSystem(&quitInScene);
  int code = 0;
  // The budget can be 0 from the start with --frames 0, or used up by the storm. No further frame
  // is run then.
  if (framesLeft == 0) {
    code = engine.exitCode();
#ifdef BRAMBLE_DEV_TOOLS
  } else if (cl.frameCosts) {
    Bramblecove::FrameCosts costs(engine, *cl.frameCosts);
    // run writes its rows without checking the file, so a failed open has to be caught here.
    if (!costs.ok()) {
      plat::Log::error("--frame-costs: cannot write " + *cl.frameCosts);
      return 1;
    }
    code = costs.run(framesLeft);
#endif
  } else {
    code = plat::runFrames(engine, framesLeft);
  }
  // The world was given the address of a local, so it is taken out before that local goes out of
  // scope.
  if (!quitInScene.scene.empty()) engine.world().removeSystem(&quitInScene);
  if (cl.autoplay)
    plat::Log::info("motion: " + std::to_string(Nuvra::Module::Core::CalmMotion::Shakes()) + " shakes, " +
                    std::to_string(Nuvra::Module::Core::CalmMotion::Flashes()) + " screen flashes (calm motion " +
                    (Nuvra::Module::Core::CalmMotion::On() ? "on" : "off") + ")");
  plat::Log::info("Bramblecove stopping after " + std::to_string(engine.framesRun()) + " frames; " +
                  Bramblecove::ProcessMemory::Describe());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // One heap for every thread: pictures decoded on the decoding threads are
  // freed on the main one, and per-thread heaps would keep those pages.
  mallopt(M_ARENA_MAX, 1);
#endif
  // Desktops match the window to its launcher entry (and icon) by these.
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "com.nuvra.bramblecove", 0);
  // The last argument 0 keeps a value the user has already set. This has to be in the environment
  // before SDL starts its video side.
  setenv("SDL_VIDEO_X11_WMCLASS", "bramblecove", 0);
  SDL_SetHint(SDL_HINT_APP_NAME, "Bramblecove");
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine cl = CommandLine::parse(args);
  switch (cl.action) {
    case CommandLine::Action::Error:
      std::cerr << "bramblecove: " << cl.error << "\n(see bramblecove --help)\n";
      // Exit code 2 marks a command line that cannot be used, as it does for the options refused
      // in run; failures while starting or running give 1.
      return 2;
    case CommandLine::Action::Help:
      std::cout << CommandLine::usage();
      return 0;
    case CommandLine::Action::Version:
      std::cout << "bramblecove " << BRAMBLE_VERSION << "\n";
      return 0;
    case CommandLine::Action::DumpSchema: {
      // Describing the schema needs the registered types and a world, but no engine, window or
      // data folder, so this works on a machine without any of them.
      plat::World scratch;
      Bramblecove::RegisterAllTypes(plat::types());
      std::cout << plat::describeSchema(scratch);
      return 0;
    }
    case CommandLine::Action::Run:
      break;
  }
  try {
    // By the time a handler below logs, the locals of run have been unwound, so the engine is gone
    // and a --fresh folder has been removed.
    return run(cl);
  } catch (const plat::SceneError& e) {
    plat::Log::error(std::string("scene error: ") + e.what());
    return 1;
  } catch (const std::exception& e) {
    plat::Log::error(std::string("fatal: ") + e.what());
    return 1;
  }
}
