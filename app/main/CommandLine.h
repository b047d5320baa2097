#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Bramblecove {

// What the command line asked for. Unset optionals keep the build's defaults.
struct CommandLine {
  enum class Action { Run, Help, Version, DumpSchema, Error };
  Action action = Action::Run;
  std::string error;  // Action::Error: what was wrong, for the user

  bool headless = false;
  std::optional<bool> fullscreen;  // --fullscreen / --windowed
  bool softwareRenderer = false;
  bool mute = false;  // --mute: no sound device, no sound
  bool checkView = false;  // --check-view: autoplay reports what rests outside the view
  bool autoplay = false;
  bool fresh = false;  // --fresh: a new temporary data folder, removed at exit
  std::int64_t frames = -1;  // -1: until quit
  std::optional<std::string> dataDir, contentDir, scene, screenshotDir, server;
  std::optional<std::uint64_t> seed;
  std::optional<std::pair<int, int>> size;  // --size WxH: window or headless output size
  int screenshotEvery = 0;
  std::optional<std::string> lang;  // "ko" or "en"
  std::optional<std::string> game;  // --game NAME|all: what --autoplay plays (default all)
  std::optional<std::string> leave;  // --leave[=button|back]: autoplay leaves each game from its first stage
  int loops = 1;                      // --loops N: play the chosen games N times over in one process
  bool draw = false;                  // --draw: headless runs draw every frame off-screen
  bool skipIntro = false;             // --skip-intro: no intro splash (development)
  std::int64_t monkey = -1;           // --monkey N: N random input events across every scene, then quit
  bool storeChurn = false;            // --store-churn: rewrite store keys every frame (crash tests)
  std::optional<std::string> settingsFile;
  std::optional<std::string> recordAudio;  // --record-audio FILE: the null device's mix as WAV, and a play log
  std::optional<std::string> frameCosts;    // --frame-costs FILE: per-frame logic, drawing and floor costs
  std::optional<int> playMinutes;           // --play-minutes N: this run's daily play budget (not stored)
  std::optional<std::string> assist;        // --assist standard|easier|easiest: this run's assist level
  bool reducedMotion = false;               // --reduced-motion: calm motion for this run
  bool quitInLobby = false;                 // --quit-in-lobby: quit once the lobby's first frame is drawn
  std::optional<std::string> quitInScene;   // --quit-in-scene NAME: quit once scene NAME is live  // --settings FILE: build settings read from FILE (development)

  static CommandLine parse(const std::vector<std::string>& args);
  static const char* usage();
};

// Whether --server's value can be used: "embedded", "embedded:" and a known
// scenario, or an http(s) address with a host (https only when httpsOnly,
// loopback aside). why names the fault.
bool ServerChoiceUsable(const std::string& choice, bool httpsOnly, std::string* why);

}  // namespace Bramblecove
