// The parents' controls as the whole app carries them out, headless: the daily
// play budget winds a run down to the bedtime screen, the network switch
// keeps every byte on the device, calm motion shows no shake or flash in any
// game, and the ledger of a normal run tells what went out.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/testkit/Headless.h"
#include "tests/testkit/app/AppBinary.h"

namespace {

namespace fs = std::filesystem;

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A data folder of the test's own, with the consent given and these integer keys stored.
fs::path parentsDataFolder(const std::string& name, const std::string& extraValues) {
  const fs::path dir = fs::temp_directory_path() / ("bramble-parents-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
  std::ofstream(dir / "prefs.json") << R"({"format":1,"values":{"privacyPolicy":{"int":1})" << extraValues << "}}\n";
  return dir;
}

std::string readText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ParentsControls, ThePlayBudgetFinishesTheStageThenShowsTheBedtimeScreenUntilTheEndOfTheRun) {
  if (!testkit::AppBinaryBuilt()) GTEST_SKIP() << "the app is not built";
  const fs::path shots = testkit::artefactDir("parents_bedtime");
  for (const auto& e : fs::directory_iterator(shots)) fs::remove(e.path());
  const testkit::AppRun run = testkit::RunApp("--headless --autoplay --fresh --game all --play-minutes 2 --seed 5 "
                                              "--frames 7200 --screenshots " + shots.string() +
                                              " --screenshot-every 7200");
  ASSERT_EQ(run.code, 0) << testkit::Tail(run.out);
  EXPECT_EQ(occurrences(run.out, "wind-down: time is up after 2 min"), 1) << testkit::Tail(run.out);
  EXPECT_EQ(occurrences(run.out, "the bedtime screen is shown after"), 1);
  EXPECT_EQ(occurrences(run.out, "wound down for bedtime after"), 1) << "the game playing when time ran out";
  // The stage that was playing ended by itself: the wind-down comes after it, never in the middle of one.
  const std::size_t windDown = run.out.find("wind-down:");
  ASSERT_NE(windDown, std::string::npos);
  EXPECT_NE(run.out.find(" is finished, back to the lobby", windDown), std::string::npos);
  EXPECT_NE(run.out.find("not played: "), std::string::npos);
  EXPECT_NE(run.out.find("Bramblecove stopping after 7200 frames"), std::string::npos) << "the run ends at --frames";
  EXPECT_TRUE(fs::exists(shots / "frame_007200.png")) << "the bedtime screen at the end of the run";
}

// One run of every game carries three choices: the network off, calm motion
// and the easiest assist level (the drag games played by taps).
TEST(ParentsControls, OfflineCalmAndEasiestEveryGamePlaysWithNoConnectionShakeOrFlash) {
  if (!testkit::AppBinaryBuilt()) GTEST_SKIP() << "the app is not built";
  // A server that listens but never accepts: a connection attempt would wait in its queue.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 64), 0);
  socklen_t len = sizeof a;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  const std::string server = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));

  const fs::path data = parentsDataFolder("offline", R"(,"parents_network":{"int":0})");
  const testkit::AppRun run =
      testkit::RunApp("--headless --autoplay --game all --seed 7 --reduced-motion --assist easiest --data " + data.string() +
                      " --server " + server);
  ::fcntl(listener, F_SETFL, O_NONBLOCK);
  const int pending = ::accept(listener, nullptr, nullptr);
  EXPECT_LT(pending, 0) << "the app connected to the server";
  if (pending >= 0) ::close(pending);
  ::close(listener);

  ASSERT_EQ(run.code, 0) << testkit::Tail(run.out);
  for (const char* game : {"Bramblecove_GuessWho", "Bramblecove_LesserPanda", "Bramblecove_CrocodileBus",
                           "Bramblecove_DodiDozodo", "Bramblecove_VuravuHouse"})
    EXPECT_EQ(occurrences(run.out, std::string("autoplay: ") + game + " finished in"), 1) << game;
  EXPECT_NE(run.out.find("network off"), std::string::npos);
  EXPECT_EQ(occurrences(run.out, "check your internet"), 0) << "offline by choice is not reported as a fault";
  EXPECT_EQ(readText(data / "network-ledger.tsv"), "") << "nothing went out";
  EXPECT_EQ(occurrences(run.out, "assist easiest: "), 9);
  EXPECT_EQ(occurrences(run.out, "[error]"), 0) << testkit::Tail(run.out);
  EXPECT_NE(run.out.find("motion: 0 shakes, 0 screen flashes (calm motion on)"), std::string::npos)
      << testkit::Tail(run.out);
  fs::remove_all(data);
}

// A normal run, at the easier assist level, of every game.
TEST(ParentsControls, TheLedgerOfANormalRunListsTheStartUpRequestAndTheLogs) {
  if (!testkit::AppBinaryBuilt()) GTEST_SKIP() << "the app is not built";
  const fs::path data = parentsDataFolder("ledger", "");
  const testkit::AppRun run =
      testkit::RunApp("--headless --autoplay --game all --assist easier --seed 7 --data " + data.string());
  ASSERT_EQ(run.code, 0) << testkit::Tail(run.out);
  EXPECT_EQ(occurrences(run.out, " finished in "), 5) << testkit::Tail(run.out);
  EXPECT_EQ(occurrences(run.out, "assist easier: "), 9) << "every game scene that maps the level";
  int startUp = 0, logs = 0, probes = 0;
  std::istringstream ledger(readText(data / "network-ledger.tsv"));
  for (std::string line; std::getline(ledger, line);) {
    std::istringstream cols(line);
    std::string ms, kind, host, sent, received, ok;
    ASSERT_TRUE(std::getline(cols, ms, '\t') && std::getline(cols, kind, '\t') && std::getline(cols, host, '\t') &&
                std::getline(cols, sent, '\t') && std::getline(cols, received, '\t') && std::getline(cols, ok))
        << line;
    EXPECT_EQ(host, "127.0.0.1") << line;
    EXPECT_GT(std::stoul(sent), 0u) << line;
    startUp += kind == "start-up";
    logs += kind == "log";
    probes += kind == "probe";
  }
  EXPECT_EQ(startUp, 1);
  EXPECT_GE(logs, 1);
  EXPECT_GE(probes, 1);
  fs::remove_all(data);
}

}  // namespace
