// The app on content that is broken where a game begins: the child is sent
// back to the lobby, and the app goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/robustness/AppProcess.h"

namespace robustness {
namespace {

namespace fs = std::filesystem;

TEST(BrokenContent, AGameSceneCutShortSendsTheChildBackToTheLobbyAndTheAppGoesOn) {
  const fs::path content = fs::temp_directory_path() / ("bramble_broken_content_" + std::to_string(::getpid()));
  fs::remove_all(content);
  fs::create_directories(content / "scenes");
  std::ofstream(content / "scenes/VuravuHouse_1.scene.json") << "{\"objects\": [{\"name\": \"House";
  AppRun r = runApp("--headless --autoplay --fresh --seed 3 --game Bramblecove_VuravuHouse --content " + quoted(content), 300);
  fs::remove_all(content);
  EXPECT_EQ(r.code, 1) << "the built-in player reports the game it could not play\n" << r.out;
  EXPECT_TRUE(r.contains("the scene \"VuravuHouse_1\" cannot be opened: ")) << r.out;
  EXPECT_TRUE(r.contains("; back to the lobby")) << r.out;
  EXPECT_TRUE(r.contains("autoplay: Bramblecove_VuravuHouse could not be played")) << r.out;
  EXPECT_FALSE(r.contains("scene error:")) << "the app did not stop on it\n" << r.out;
  EXPECT_TRUE(r.contains("Bramblecove stopping after")) << r.out;
}

}  // namespace
}  // namespace robustness
