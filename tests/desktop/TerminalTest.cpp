// The app as a terminal user meets it: colours, and what it says without a display.
#include <gtest/gtest.h>

#include <string>

#include "tests/desktop/Shell.h"
#include "tests/testkit/app/AppBinary.h"

namespace {

using desktoptest::Quote;
using desktoptest::Shell;

class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testkit::AppBinaryBuilt()) GTEST_SKIP() << "the app binary is not built";
  }
  static std::string App() { return Quote(testkit::AppBinary()); }
};

// The server client's lines carry colour mark-up from the first frames on.
TEST_F(Terminal, ColourMarkupIsAnsiOnATerminalOnlyAndNeverRaw) {
  struct Case {
    const char* what;
    const char* env;
    bool terminal;
    bool colours;
  };
  const Case cases[] = {
      {"a pipe", "", false, false},
      {"a terminal", "TERM=xterm", true, true},
      {"a terminal with NO_COLOR", "TERM=xterm NO_COLOR=1", true, false},
      {"a dumb terminal", "TERM=dumb", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string run = std::string("env ") + c.env + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + App() +
                            " --headless --frames 60 --fresh";
    // script(1) gives the app a pseudo-terminal of its own.
    testkit::AppRun r = Shell(c.terminal ? "script -qec " + Quote(run) + " /dev/null" : run);
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_NE(r.out.find("Request :"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("<color="), std::string::npos) << testkit::Tail(r.out);
    EXPECT_EQ(r.out.find("\x1b[") != std::string::npos, c.colours) << testkit::Tail(r.out);
  }
}

TEST_F(Terminal, WithoutADisplayARunWithNoEndSaysSoAndExits) {
  struct Case {
    const char* what;
    const char* env;
    const char* args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"no display", "-u DISPLAY -u WAYLAND_DISPLAY", "", 1, "no display to open a window on"},
      {"a display nobody answers", "-u WAYLAND_DISPLAY DISPLAY=:9917", "", 1, "cannot open the display DISPLAY=:9917"},
      {"a display nobody answers, with an end", "-u WAYLAND_DISPLAY DISPLAY=:9917", "--frames 5", 0, "running headless"},
      {"no display, with an end", "-u DISPLAY -u WAYLAND_DISPLAY", "--frames 5", 0, "no display: running headless"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The display libraries SDL tries on the way leak at exit; that is not the app's to mend.
    testkit::AppRun r = Shell(std::string("timeout 120 env -u SDL_VIDEODRIVER ") + c.env +
                              " ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + App() +
                              " --fresh " + c.args);
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    if (c.code == 1) {
      EXPECT_NE(r.out.find("--headless --autoplay --game all"), std::string::npos) << r.out;
    }
  }
}

}  // namespace
