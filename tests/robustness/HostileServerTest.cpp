// The whole app against a broken or hostile server (the stand-in's scenarios,
// embedded): it neither crashes nor hangs, the lobby opens a game, and the
// size caps and the time-out of the build settings are what stop the hostile
// answers (tools/robustness/hostile-server.sh plays the game through, with
// the shipped time-out).
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/robustness/AppProcess.h"

namespace robustness {
namespace {

namespace fs = std::filesystem;

// The game the lobby is asked to open (the shortest to play).
constexpr const char* kGame = "GuessWho";

fs::path sourceDir() { return BRAMBLE_SOURCE_ROOT; }

// The shipped settings with a short request time-out, so a server that drips
// its answer is given up on quickly (the time-out is the setting under test).
fs::path shortTimeoutSettings(const fs::path& dir) {
  std::ifstream in(sourceDir() / "content/config/settings.json");
  nlohmann::json s = nlohmann::json::parse(in);
  s["requestTimeoutMs"] = 1500;
  fs::path out = dir / "settings.json";
  std::ofstream(out) << s.dump(1);
  return out;
}

TEST(HostileServer, TheLobbyOpensItsGamesWhateverTheServerAnswers) {
  struct Case {
    const char* scenario;
    const char* evidence;  // the log line that shows how the answer was stopped
  };
  const Case cases[] = {
      {"reset_mid_body", "Error : "},
      {"drip", "Error : Timeout"},
      {"huge_body", "response larger than 4194304 bytes"},
      {"invalid_utf8", "is not a JSON object"},
      {"deep_json", "is not a JSON object"},
      {"hostile_pictures", "huge.png : picture of 20000 x 20000 exceeds 4096 pixels a side"},
      {"hostile_pictures", "broken.png : not a picture"},
  };
  const fs::path dir = fs::temp_directory_path() / ("bramble_hostile_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path settings = shortTimeoutSettings(dir);
  std::string lastScenario;
  AppRun run;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    if (lastScenario != c.scenario) {
      lastScenario = c.scenario;
      // The run ends as soon as the lobby has opened the game: that is the lobby being usable.
      const bool drip = lastScenario == "drip";
      run = runApp("--headless --fresh --seed 7 --autoplay --game " + std::string(kGame) + " --server embedded:" +
                   c.scenario + " --quit-in-scene " + kGame + "_1" + (drip ? " --settings " + quoted(settings) : ""));
      EXPECT_EQ(run.code, 0) << run.out.substr(run.out.size() > 4000 ? run.out.size() - 4000 : 0);
      EXPECT_TRUE(run.contains("startup: " + std::string(kGame) + "_1 frame drawn")) << run.out.substr(0, 4000);
      EXPECT_FALSE(run.contains("runtime error:") || run.contains("Sanitizer")) << "sanitizer report";
    }
    EXPECT_TRUE(run.contains(c.evidence)) << run.out.substr(0, 4000);
  }
  fs::remove_all(dir);
}

TEST(HostileServer, QuittingWhileTheServerHoldsItsAnswerStopsItAndExitsCleanly) {
  // "slow" holds the start-up answer; the request goes out in the first frame
  // and a headless run waits for answers only from the next, so each quit
  // meets it on the server's threads, wherever they are in reading it. The
  // sanitizer build stops at any use after free.
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    AppRun run = runApp("--headless --fresh --seed 7 --frames 1 --server embedded:slow", 60);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_TRUE(run.contains("init/v2/")) << "the start-up request was sent\n" << run.out;
    EXPECT_TRUE(run.contains("stopping after 1 frames")) << run.out;
    EXPECT_FALSE(run.contains("runtime error:") || run.contains("Sanitizer")) << run.out;
  }
}

}  // namespace
}  // namespace robustness
