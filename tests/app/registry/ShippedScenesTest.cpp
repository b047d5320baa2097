/*
 * Loads each .scene.json file under the content folder into one world, after registering the app's
 * types and the dev types, and reports a load that throws under the file's relative path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/dev/DevTypes.h"
#include "app/registry/AppRegistry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "tests/testkit/app/ShellTest.h"

namespace {

class ShippedScenesTest : public testkit::ShellTest {
 protected:
  ShippedScenesTest() : loader(world()) {
    plat::Resources::setRoots(plat::Resources::defaultRoots());
    Bramblecove::RegisterAllTypes(plat::types());
    Bramblecove::RegisterDevTypes(plat::types());  // content/scenes/dev
  }
  plat::SceneLoader loader;
};

// A scene that names a type, field or template the app does not know fails
// here rather than on a child's screen.
TEST_F(ShippedScenesTest, EverySceneOfTheContentFolderLoadsWithTheAppsTypes) {
  const std::filesystem::path scenes = plat::Resources::defaultRoots().front() / "scenes";
  const std::string ext = ".scene.json";
  int count = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(scenes)) {
    std::string rel = std::filesystem::relative(e.path(), scenes).generic_string();
    // The size check comes first so that the subtraction cannot wrap below zero; it also skips a
    // file named just ".scene.json".
    if (rel.size() <= ext.size() || rel.compare(rel.size() - ext.size(), ext.size(), ext) != 0) continue;
    SCOPED_TRACE(rel);
    EXPECT_NO_THROW(loader.loadNow(rel.substr(0, rel.size() - ext.size())));
    ++count;
  }
  // Keeps the test from passing on an empty folder, where the loop would check nothing; at least
  // 11 scenes must be found.
  EXPECT_GT(count, 10);
}

}  // namespace
