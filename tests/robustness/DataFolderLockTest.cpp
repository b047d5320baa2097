// One writer per data folder: a second copy of the app started on a folder
// that is in use refuses with a message naming it, and leaves the store alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/store/KeyValueStore.h"
#include "tests/robustness/AppProcess.h"

namespace robustness {
namespace {

namespace fs = std::filesystem;

TEST(DataFolderLock, ASecondAppOnAFolderInUseRefusesAndTheFolderIsFreeOnceTheHolderCloses) {
  const fs::path dir = fs::temp_directory_path() / ("bramble_lock_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::string before;
  {
    // The first writer holds the folder as a running app does.
    plat::FileKeyValueStore holder(dir);
    holder.setInt("language_prefs", 1);
    before = readAll(holder.file());

    AppRun second = runApp("--headless --frames 30 --data " + quoted(dir));
    EXPECT_EQ(second.code, 1) << second.out;
    EXPECT_TRUE(second.contains("already running with this data folder")) << second.out;
    EXPECT_TRUE(second.contains(dir.string())) << second.out;
    EXPECT_FALSE(second.contains("starting:")) << "the refused copy went on to run:\n" << second.out;
    EXPECT_EQ(readAll(holder.file()), before);
  }
  AppRun after = runApp("--headless --frames 3 --data " + quoted(dir));
  EXPECT_EQ(after.code, 0) << after.out;
  EXPECT_FALSE(after.contains("already running")) << after.out;
  plat::FileKeyValueStore reopened(dir);
  EXPECT_EQ(reopened.getInt("language_prefs", -1), 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace robustness
