// The app itself, headless, with its embedded server: the intro, the consent
// screen, the lobby, a game's scenes and back, driven by the built-in player.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/testkit/Headless.h"
#include "tests/testkit/app/AppBinary.h"

namespace {

namespace fs = std::filesystem;

// Runs the real app as a child process and judges it by its exit code, its printed log and the
// files it leaves. The fixture gives each test an absent data folder, and the main test starts the
// app twice on that folder, so what the first run stores decides which scenes the second one
// passes through. Scene order is read from the positions of log lines, and repeated events from
// how often a line occurs.
fs::path appBinary() { return testkit::AppBinary(); }

// A code of -1 means there was no exit code to read: the command could not be started, or it did
// not end by a normal exit.
struct AppRun {
  int code = -1;
  std::string out;
};

AppRun runApp(const std::string& args) {
  AppRun r;
  // popen captures standard output alone, so the errors are folded into it.
  std::string cmd = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '" + appBinary().string() + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  // Called only after the output is read to its end: closing the pipe earlier could break the
  // app's writes and change its exit code.
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  // The search moves on by one character, so overlapping matches count too: "aa" occurs twice in
  // "aaa".
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A file that cannot be opened reads as an empty string, so a check for text in it fails rather
// than throws.
std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class IntroToGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(appBinary())) GTEST_SKIP() << "the app is not built: " << appBinary();
    data = fs::temp_directory_path() / ("bramblecove-e2e-" + std::to_string(::getpid()));
    // The folder is removed and not made again, so the app starts with no stored consent.
    fs::remove_all(data);
  }
  void TearDown() override { fs::remove_all(data); }
  fs::path data;
};

TEST_F(IntroToGameTest, AFirstRunConsentsPlaysAGameAndComesBackAndALaterRunSkipsTheConsent) {
  // Screenshots are kept as the test's artefacts, a folder per build tree:
  // the artefacts folder is the machine's, and another tree may run this test
  // at the same time.
  const fs::path shots = testkit::artefactDir("e2e_screens") /
                         ("tree-" + std::to_string(std::hash<std::string>{}(appBinary().parent_path().string())));
  // Pictures from an earlier run would otherwise be counted below.
  fs::remove_all(shots);
  fs::create_directories(shots);
  // Both runs get the same data folder, and neither passes --fresh, since the second must find the
  // consent of the first.
  const std::string common = " --headless --autoplay --server embedded --seed 7 --data '" + data.string() + "'";

  AppRun first = runApp("--game Bramblecove_VuravuHouse --screenshots '" + shots.string() + "' --screenshot-every 30" + common);
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_EQ(count(first.out, "autoplay: stuck"), 0) << first.out;
  EXPECT_EQ(count(first.out, "autoplay: Bramblecove_VuravuHouse finished in "), 1) << first.out;
  const auto intro = first.out.find("Autoplay in scene Intro");
  const auto policy = first.out.find("Autoplay in scene Policy");
  const auto lobby = first.out.find("Autoplay in scene Bramblecove_Lobby");
  const auto game = first.out.find("Autoplay in scene VuravuHouse_1");
  // The search starts at the game's scene, so it finds the lobby visit after the game and not the
  // first one.
  const auto back = first.out.find("Autoplay in scene Bramblecove_Lobby", game);
  // This covers the game too: if its scene is missing, the search above starts at npos and finds
  // nothing.
  ASSERT_NE(back, std::string::npos) << first.out;
  // A missing scene has position npos, the largest value, so a lost Intro or Policy line breaks
  // the ordering as well.
  EXPECT_TRUE(intro < policy && policy < lobby && lobby < game) << first.out;
  EXPECT_EQ(count(first.out, "home=1"), 2) << "one home report per lobby visit";
  EXPECT_EQ(count(first.out, "cannot load"), 0) << "every picture, sound and clip is there";
  EXPECT_EQ(count(first.out, "AudioController:"), 0) << "every sound key the scenes play exists";
  EXPECT_NE(readFile(data / "prefs.json").find("\"privacyPolicy\""), std::string::npos);
  int pictures = 0;
  for (const auto& e : fs::directory_iterator(shots)) pictures += e.path().extension() == ".png";
  EXPECT_GT(pictures, 5);

  // The consent is kept: the next run goes from the intro straight to the lobby.
  AppRun second = runApp("--game VuravuHouse" + common);
  ASSERT_EQ(second.code, 0) << second.out;
  EXPECT_EQ(count(second.out, "autoplay: Bramblecove_VuravuHouse finished in "), 1) << second.out;
  EXPECT_EQ(count(second.out, "Autoplay in scene Policy"), 0) << second.out;
  EXPECT_EQ(count(second.out, "Autoplay in scene Bramblecove_Lobby"), 2) << second.out;
}

TEST_F(IntroToGameTest, AnUnknownGameIsABadCommandLine) {
  AppRun r = runApp("--headless --autoplay --fresh --game Nope");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("--game"), std::string::npos) << r.out;
}

}  // namespace
