// Runs the built app binary as a user would and checks exit codes and output.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
  // Stays -1 when the command could not be started or did not exit normally, which matches none of
  // the codes the tests expect.
  int code = -1;
  std::string out;  // stdout and stderr together
};

// The build folder comes from BRAMBLE_BINARY_DIR, else from where this test
// program lives (<build>/tests/<program>).
fs::path binary() {
  // The variable wins without a check that the binary exists there; SetUp does that for both ways
  // of finding it.
  if (const char* dir = std::getenv("BRAMBLE_BINARY_DIR")) return fs::path(dir) / "app" / "bramblecove";
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // Two steps up: /b/tests/prog gives /b/tests and then /b, so the binary is /b/app/bramblecove.
  return self.parent_path().parent_path() / "app" / "bramblecove";
}

// Arguments are fixed strings of this file, quoted for the shell.
Result run(const std::string& args) {
  Result r;
  // The variables in front apply to this one command, so the app gets dummy video and audio while
  // the test program's own environment stays as it was.
  std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + binary().string() + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  // Reads to the end before pclose, so that the app is never left blocked on a full pipe or cut
  // off while writing.
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  // The exit status is meaningful only after a normal exit, so it is tested first.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class ExecutableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code ec;
    // The path is empty when the link to this program cannot be read. Skipping here leaves dir
    // empty as well.
    if (binary().empty() || !fs::exists(binary(), ec)) GTEST_SKIP() << "the app binary is not built";
    dir = fs::temp_directory_path() / ("bramble_exe_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override {
    std::error_code ec;
    // TearDown also runs after a skip, when dir was never set. The error code keeps a failed
    // clean-up from throwing.
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  std::string data() const { return "--data '" + (dir / "data").string() + "'"; }
  fs::path dir;
};

TEST_F(ExecutableTest, HeadlessFramesRunAndExitCleanly) {
  Result r = run("--headless --frames 90 --seed 7 " + data());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("Bramblecove 0.1.0 starting: headless, seed 7, 90 frames"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("stopping after 90 frames"), std::string::npos) << r.out;
}

TEST_F(ExecutableTest, HeadlessScreenshotsEveryNthFrame) {
  // Six frames at every third must save both 3 and 6, so the last frame of a run is not lost.
  Result r = run("--headless --frames 6 --screenshot-every 3 --screenshots '" + (dir / "shots").string() + "' " + data());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(fs::exists(dir / "shots" / "frame_000003.png"));
  EXPECT_TRUE(fs::exists(dir / "shots" / "frame_000006.png"));
}

TEST_F(ExecutableTest, BadCommandLinesExitTwoWithAMessage) {
  struct Case {
    const char* args;
    const char* message;
  };
  // The cases cover values given after a space and after an equals sign. "--frames -3" must be
  // read as a bad number, not as a missing one. Zero is tried together with --screenshots so that
  // the range message appears rather than the one about the missing folder.
  const Case cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"--frames", "--frames needs a number"},
      {"--frames -3", "--frames needs a whole number"},
      {"--frames=abc", "not 'abc'"},
      {"--lang fr", "--lang takes ko or en"},
      {"--screenshot-every 0 --screenshots x", "at least 1"},
      {"--screenshot-every 5", "needs --screenshots"},
      {"--headless=yes", "takes no value"},
      {"--server ftp://127.0.0.1/", "takes an http:// or https:// address"},
      {"--server file:///etc/passwd", "takes an http:// or https:// address"},
      {"--server http://", "has no host"},
      {"--server http://127.0.0.1:99999", "from 1 to 65535"},
      {"--server embedded:nowhere", "unknown scenario \"nowhere\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = run(c.args);
    // Code 2 means the command line was refused; a scene that fails to load gives 1, as tested
    // further down.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("starting"), std::string::npos) << "nothing ran";
  }
}

TEST_F(ExecutableTest, HelpAndVersion) {
  Result help = run("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* flag : {"--headless", "--frames", "--screenshots", "--screenshot-every", "--software-renderer",
                           "--lang", "--scene", "--seed", "--data", "--content"})
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
  Result version = run("--version");
  EXPECT_EQ(version.code, 0);
  // Compared whole, so a stray log line on either stream would fail it.
  EXPECT_EQ(version.out, "bramblecove 0.1.0\n");
  Result schema = run("--dump-schema");
  EXPECT_EQ(schema.code, 0);
  // The newlines inside the strings pin the ends of lines, so a longer type name starting with
  // "Sprite" would not match.
  for (const char* listed : {"component Sprite\n", "  sprite: asset picture = null\n", "component TemplateInstance\n",
                             "enumeration ELanguage: Korean, English\n"})
    EXPECT_NE(schema.out.find(listed), std::string::npos) << listed;
}

TEST_F(ExecutableTest, SceneProblemsExitOneWithTheMessage) {
  fs::create_directories(dir / "content" / "scenes");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // app starts.
  std::ofstream(dir / "content" / "scenes" / "Broken.scene.json") << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})";
  std::string content = "--content '" + (dir / "content").string() + "' ";
  Result missing = run("--headless --frames 3 " + content + data() + " --scene Nowhere");
  EXPECT_EQ(missing.code, 1) << missing.out;
  EXPECT_NE(missing.out.find("no scene named \"Nowhere\""), std::string::npos) << missing.out;

  Result broken = run("--headless --frames 3 " + content + data() + " --scene Broken");
  EXPECT_EQ(broken.code, 1) << broken.out;
  EXPECT_NE(broken.out.find("NoSuchType"), std::string::npos) << broken.out;

  Result notDir = run("--headless --frames 3 --content '" + (dir / "nothing").string() + "' " + data());
  // A content folder that does not exist counts as a bad command line, hence 2 and not 1.
  EXPECT_EQ(notDir.code, 2) << notDir.out;
}

}  // namespace
