// Installs this build into a throwaway prefix, as a packager would, and runs
// the installed app from elsewhere, as a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <BuildPaths.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/desktop/Shell.h"
#include "tests/testkit/app/AppBinary.h"

namespace {

namespace fs = std::filesystem;
using testkit::AppRun;
using desktoptest::Quote;
using desktoptest::Shell;

// Checks what a user receives after packaging: the files laid out, the bytes of the installed
// binary, and how it runs outside the build tree. The suite installs once, before its first test,
// and the tests share the resulting prefix and the install's result through static members. A
// failed install therefore stops each test in SetUp, before its body runs. The tests only read the
// prefix; the one that needs a binary without content works on a copy beside it. All scratch
// folders sit under one root named after the process id, which is deleted after the last test.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!testkit::AppBinaryBuilt()) return;
    // The process id keeps two test processes running at once out of each other's folders; the
    // removal below clears what an earlier process with the same id may have left.
    root_ = fs::temp_directory_path() / ("bramble_install_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "elsewhere");
    // Two steps up from the binary: for build/x/app this gives build, where the generated install
    // script is looked up.
    const fs::path build = testkit::AppBinary().parent_path().parent_path();
    // Every install rule is desktop/'s: its script alone is what cmake --install runs of it.
    install_ = Shell(std::string(BRAMBLE_CMAKE_COMMAND) + " -DCMAKE_INSTALL_PREFIX=" + Quote(prefix()) +
                     " -DCMAKE_INSTALL_DO_STRIP=1 -P " + Quote(build / "desktop/cmake_install.cmake"));
  }
  static void TearDownTestSuite() {
    // With the error code, a failed clean-up does not throw. The root is still empty when the
    // set-up returned early, and then there is nothing to delete.
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  void SetUp() override {
    if (!testkit::AppBinaryBuilt()) GTEST_SKIP() << "the app binary is not built";
    // The install's output is the failure message, so a broken install rule shows in each test's
    // report.
    ASSERT_EQ(install_.code, 0) << install_.out;
  }
  static fs::path prefix() { return root_ / "prefix"; }
  // The installed app, started from a folder that is neither the prefix nor the source tree.
  static AppRun App(const std::string& args) {
    // A failed cd ends the command before the app starts. On a hang, timeout kills the app after
    // 600 seconds and exits with 124, so the run fails instead of blocking the suite.
    return Shell("cd " + Quote(root_ / "elsewhere") + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 600 " +
                 Quote(prefix() / "bin/bramblecove") + " " + args);
  }
  static inline fs::path root_;
  static inline AppRun install_;
};

TEST_F(Installed, LaysOutADesktopProgram) {
  for (const char* file : {"bin/bramblecove", "share/applications/com.nuvra.bramblecove.desktop",
                           "share/metainfo/com.nuvra.bramblecove.metainfo.xml",
                           "share/icons/hicolor/scalable/apps/com.nuvra.bramblecove.svg",
                           "share/icons/hicolor/16x16/apps/com.nuvra.bramblecove.png",
                           "share/icons/hicolor/48x48/apps/com.nuvra.bramblecove.png",
                           "share/icons/hicolor/256x256/apps/com.nuvra.bramblecove.png",
                           "share/man/man6/bramblecove.6", "share/doc/bramblecove/LICENSE",
                           "share/bramblecove/config/settings.json", "share/bramblecove/Xml/words.xml",
                           "share/bramblecove/standin/normal.json", "share/bramblecove/desktop/window-icon.png"})
    EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
  // Sources of the content stay behind.
  EXPECT_FALSE(fs::exists(prefix() / "share/bramblecove/Art/Characters/tovik.svg"));
  EXPECT_FALSE(fs::exists(prefix() / "share/bramblecove/CMakeLists.txt"));

  AppRun desktop = Shell("desktop-file-validate " + Quote(prefix() / "share/applications/com.nuvra.bramblecove.desktop"));
  EXPECT_EQ(desktop.code, 0) << desktop.out;
  // Without --no-net the validator would also check the file's links online, tying the result to
  // the network.
  AppRun metainfo = Shell("appstreamcli validate --no-net " + Quote(prefix() / "share/metainfo/com.nuvra.bramblecove.metainfo.xml"));
  EXPECT_EQ(metainfo.code, 0) << metainfo.out;
  // The manual page is the help text's: every flag is in it.
  std::ifstream man(prefix() / "share/man/man6/bramblecove.6");
  const std::string page((std::istreambuf_iterator<char>(man)), std::istreambuf_iterator<char>());
  // The raw page source is searched, where a literal minus is written as a backslash and a hyphen:
  // --mute is looked for as \-\-mute.
  for (const char* flag : {"\\-\\-headless", "\\-\\-autoplay", "\\-\\-content", "\\-\\-mute", "\\-\\-lang"})
    EXPECT_NE(page.find(flag), std::string::npos) << flag;
}

TEST_F(Installed, KeepsNoPathOfTheMachineThatBuiltIt) {
#ifdef BRAMBLE_SANITIZED
  GTEST_SKIP() << "sanitizer builds keep source paths for their reports (tools/check-install.sh checks a release build)";
#endif
  std::ifstream in(prefix() / "bin/bramblecove", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An unreadable file would give an empty string, in which no path is found, and the checks below
  // would pass for nothing.
  ASSERT_FALSE(bytes.empty());
  const fs::path source = fs::path(BRAMBLE_CONTENT_DIR).parent_path();
  const fs::path build = fs::path(BRAMBLE_GEN_CONTENT_DIR).parent_path();
  // The slash keeps a sibling folder from matching: with sources in /w/app, the text
  // /w/app/main.cpp counts but /w/app-old does not.
  EXPECT_EQ(bytes.find(source.string() + "/"), std::string::npos) << source;
  EXPECT_EQ(bytes.find(build.string()), std::string::npos) << build;
}

TEST_F(Installed, PlaysAGameFromAnotherFolder) {
  AppRun r = App("--headless --autoplay --fresh --game Bramblecove_VuravuHouse");
  EXPECT_TRUE(testkit::PlayedThrough(r, "Bramblecove_VuravuHouse"));
  EXPECT_EQ(r.out.find("under the content roots"), std::string::npos) << testkit::Tail(r.out);
}

TEST_F(Installed, WithoutItsContentSaysWhereItLooked) {
  fs::create_directories(root_ / "bare/bin");
  // The copy has no share folder next to its bin, while the installed prefix stays whole for the
  // other tests.
  fs::copy_file(prefix() / "bin/bramblecove", root_ / "bare/bin/bramblecove", fs::copy_options::overwrite_existing);
  AppRun r = Shell("cd " + Quote(root_ / "elsewhere") + " && SDL_VIDEODRIVER=dummy " + Quote(root_ / "bare/bin/bramblecove") +
                " --headless --frames 3 --fresh");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("cannot find the content"), std::string::npos) << r.out;
  // The path named is the copy's own ../share/bramblecove, which shows that the search starts from
  // where the binary lies, not from the prefix it was installed to.
  EXPECT_NE(r.out.find((root_ / "bare/share/bramblecove").string()), std::string::npos) << r.out;

  // Pointed at the installed content, the same binary plays.
  AppRun pointed = Shell("cd " + Quote(root_ / "elsewhere") + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                      Quote(root_ / "bare/bin/bramblecove") + " --headless --frames 30 --fresh --content " +
                      Quote(prefix() / "share/bramblecove"));
  EXPECT_EQ(pointed.code, 0) << pointed.out;
}

}  // namespace
