// The shipped app plays the panda game by itself, headless, in each language.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// <build>/tests/<program> -> <build>/app/bramblecove, unless BRAMBLE_BINARY_DIR says otherwise.
fs::path Binary() {
  if (const char* dir = std::getenv("BRAMBLE_BINARY_DIR")) return fs::path(dir) / "app" / "bramblecove";
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path() / "app" / "bramblecove";
}

class LesserPandaAutoplayTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LesserPandaAutoplayTest, TheGameIsPlayedToTheEndAndBackToTheLobby) {
  std::error_code ec;
  if (Binary().empty() || !fs::exists(Binary(), ec)) GTEST_SKIP() << "the app binary is not built";
  // Fixed arguments only; the language comes from this file's own list.
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 600 '" + Binary().string() +
                          "' --headless --autoplay --fresh --game Bramblecove_LesserPanda --lang " + GetParam() + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = pclose(p);
  const std::string tail = out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << tail;
  EXPECT_NE(out.find("autoplay: Bramblecove_LesserPanda finished in"), std::string::npos) << tail;
  EXPECT_EQ(out.find("no player for stage"), std::string::npos);
  // No error line about the game's own content (a missing picture, clip or sound).
  std::size_t at = 0;
  while ((at = out.find("[error]", at)) != std::string::npos) {
    const std::string line = out.substr(at, out.find('\n', at) - at);
    EXPECT_EQ(line.find("LesserPanda"), std::string::npos) << line;
    ++at;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, LesserPandaAutoplayTest, ::testing::Values("ko", "en"));

}  // namespace
