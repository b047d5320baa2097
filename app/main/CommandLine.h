#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Bramblecove {

// What the command line asked for. Unset optionals keep the build's defaults.
struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  std::string error;  // Action::Error: what was wrong, for the user

  bool headless = false;
  std::optional<bool> fullscreen;  // --fullscreen / --windowed
  bool softwareRenderer = false;
  bool autoplay = false;
  bool fresh = false;  // --fresh: a new temporary data folder, removed at exit
  std::int64_t frames = -1;  // -1: until quit
  std::optional<std::string> dataDir, contentDir, scene, screenshotDir, server;
  std::optional<std::uint64_t> seed;
  int screenshotEvery = 0;
  std::optional<std::string> lang;  // "ko" or "en"
  std::optional<std::string> game;  // --game NAME|all: what --autoplay plays (default all)
  int loops = 1;                      // --loops N: play the chosen games N times over in one process
  bool draw = false;                  // --draw: headless runs draw every frame off-screen
  bool skipIntro = false;             // --skip-intro: no intro splash (development)
  std::int64_t monkey = -1;           // --monkey N: N random input events across every scene, then quit
  bool storeChurn = false;            // --store-churn: rewrite store keys every frame (crash tests)
  std::optional<std::string> settingsFile;
  std::optional<std::string> frameCosts;    // --frame-costs FILE: per-frame logic, drawing and floor costs
  bool quitInLobby = false;                 // --quit-in-lobby: quit once the lobby's first frame is drawn
  std::optional<std::string> quitInScene;   // --quit-in-scene NAME: quit once scene NAME is live  // --settings FILE: build settings read from FILE (development)

  static CommandLine parse(const std::vector<std::string>& args);
  static const char* usage();
};

}  // namespace Bramblecove
