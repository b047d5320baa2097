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

  static CommandLine parse(const std::vector<std::string>& args);
  static const char* usage();
};

}  // namespace Bramblecove
