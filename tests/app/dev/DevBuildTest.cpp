// The development code is in bramblecove-dev and nowhere in the executable
// users run: its flags are refused there with a clear line, its classes are
// not linked in, and its scenes play in the development build.
#include <gtest/gtest.h>

#include <string>

#include "tests/testkit/app/AppBinary.h"

namespace {

using testkit::AppBinary;
using testkit::RunApp;

// The answer is fixed when the tests are compiled. When it is true, the two cases about the users'
// app are skipped, because that build holds the tools on purpose.
bool AppHasDevTools() {
#ifdef BRAMBLE_APP_HAS_DEV_TOOLS
  return true;
#else
  return false;
#endif
}

// Each refused run must end with code 2 and also print the reason, so a crash or some other
// refusal does not pass.
TEST(DevBuild, TheUsersAppRefusesTheDevelopmentFlagsAndScenes) {
  if (AppHasDevTools()) GTEST_SKIP() << "this build puts the development tools into bramblecove";
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"--headless --frames 1 --store-churn", "--store-churn is in the development build"},
      {"--headless --frames 1 --frame-costs costs.tsv", "--frame-costs is in the development build"},
      {"--headless --frames 1 --scene dev/Rhythm", "--scene dev/Rhythm: the development scenes are in the development build"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const testkit::AppRun r = RunApp(c.args, 120);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

TEST(DevBuild, TheUsersAppHoldsNoDevelopmentClass) {
  if (AppHasDevTools()) GTEST_SKIP() << "this build puts the development tools into bramblecove";
  // The -C option turns symbols back into C++ names, which lets the search use plain text such as
  // "Demo::".
  const testkit::AppRun nm = testkit::RunShell("nm -C '" + AppBinary().string() + "'");
  if (nm.code != 0) GTEST_SKIP() << "nm cannot read the app: " << testkit::Tail(nm.out, 400);
  for (const char* name : {"Demo::", "Dev::", "DragGameAutoPlayer", "StoreChurn", "FrameCosts", "AllocationsOnThisThread"})
    EXPECT_EQ(nm.out.find(name), std::string::npos) << name;
  // The same search finds them in the development build.
  const testkit::AppRun dev = testkit::RunShell("nm -C '" + AppBinary("bramblecove-dev").string() + "'");
  // This is the control for the search above. Finding no names proves something only if the same
  // command does find them where they are linked in, so a failure of nm is an error here and not a
  // skip.
  ASSERT_EQ(dev.code, 0);
  for (const char* name : {"RhythmGameDemo::", "InteractionDev::", "StoreChurn", "FrameCosts"})
    EXPECT_NE(dev.out.find(name), std::string::npos) << name;
}

// An exit code of 0 is not enough. The output is also searched for "cannot" and "unknown", so a
// scene that ends normally but reports a missing piece still fails. Any new message with one of
// these words in it will fail this case too.
TEST(DevBuild, TheDevelopmentScenesPlayInTheDevelopmentBuild) {
  for (const char* scene : {"dev/Rhythm", "dev/Spawner", "dev/Bubbles", "dev/DragGame", "dev/Interaction", "dev/Services"}) {
    SCOPED_TRACE(scene);
    const testkit::AppRun r =
        RunApp(std::string("--headless --fresh --frames 90 --scene ") + scene, 300, "bramblecove-dev");
    EXPECT_EQ(r.code, 0) << testkit::Tail(r.out);
    EXPECT_EQ(r.out.find("cannot"), std::string::npos) << testkit::Tail(r.out);
    EXPECT_EQ(r.out.find("unknown"), std::string::npos) << testkit::Tail(r.out);
  }
}

}  // namespace
