// The app on a machine that works against it: a file-size limit (a full
// disk), no home folder, a start-up measurement on a folder without consent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/robustness/AppProcess.h"

namespace robustness {
namespace {

namespace fs = std::filesystem;

class HostileFolderTest : public ::testing::Test {
 protected:
  HostileFolderTest() : dir(fs::temp_directory_path() / ("bramble_hostile_" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~HostileFolderTest() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(HostileFolderTest, AFileSizeLimitFailsSavesWithoutKillingTheAppOrItsLastFile) {
  const fs::path data = dir / "data";
  // A first run leaves a store with the language chosen.
  AppRun first = runApp("--headless --frames 30 --lang en --data " + quoted(data));
  ASSERT_EQ(first.code, 0) << first.out;
  const std::string before = readAll(data / "prefs.json");
  ASSERT_FALSE(before.empty());
  // Nothing may grow now: every save fails, the exit's save as well.
  AppRun limited = runApp("--headless --frames 60 --lang ko --store-churn --data " + quoted(data), 600, "prlimit --fsize=0",
                          "bramblecove-dev");
  EXPECT_EQ(limited.code, 0) << limited.out;
  EXPECT_TRUE(limited.contains("cannot save the key-value store")) << limited.out;
  EXPECT_FALSE(limited.contains("AddressSanitizer")) << limited.out;
  EXPECT_EQ(readAll(data / "prefs.json"), before) << "the last saved file is kept";
  EXPECT_FALSE(fs::exists(data / "prefs.json.tmp"));
}

TEST_F(HostileFolderTest, WithoutAHomeFolderSettingsStayInMemoryAndNothingGoesToASharedFolder) {
  const bool plantedBefore = fs::exists(fs::temp_directory_path() / "bramblecove");
  AppRun r = runApp("--headless --frames 30", 600, "env -u HOME -u XDG_DATA_HOME");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(r.contains("no home folder")) << r.out;
  if (!plantedBefore) {
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "bramblecove"));
  }
}

TEST_F(HostileFolderTest, QuittingInTheLobbyOnAFolderWithoutConsentSaysSoOrAcceptsItWithAutoplay) {
  AppRun bare = runApp("--headless --quit-in-lobby --fresh", 120);
  EXPECT_EQ(bare.code, 2) << bare.out;
  EXPECT_TRUE(bare.contains("--quit-in-lobby needs the consent")) << bare.out;
  AppRun played = runApp("--headless --quit-in-lobby --autoplay --fresh", 600);
  EXPECT_EQ(played.code, 0) << played.out;
  EXPECT_TRUE(played.contains("startup: Bramblecove_Lobby frame drawn")) << played.out;
}

}  // namespace
}  // namespace robustness
