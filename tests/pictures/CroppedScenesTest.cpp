// Every shipped scene draws the same with the pictures the content build
// ships (cropped to what they show) as with the whole pictures it rendered
// first, on a 4:3 and a 20:9 screen. A scene is drawn as its author placed
// it, with the engine's own components only (drawing, layout, clips), so
// both drawings see the same state.
#include <BuildPaths.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <utility>
#include <filesystem>
#include <string>
#include <vector>

#include "app/registry/AppRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/TypeRegistry.h"
#include "tests/testkit/Headless.h"
#include "tests/testkit/ImageCompare.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(BRAMBLE_SOURCE_ROOT) / "content";
constexpr std::pair<int, int> kScreens[] = {{1024, 768}, {2400, 1080}};

class CroppedScenes : public testkit::HeadlessTest {
 protected:
  CroppedScenes() : render(world()) {
    Bramblecove::RegisterAllTypes(plat::types());
    render.setSurface(&surface);
    world().addSystem(&render);
  }
  ~CroppedScenes() override {
    world().removeSystem(&render);
    plat::Resources::resetForTests();
  }

  // The scene drawn on each screen, its pictures found under roots.
  std::vector<std::vector<std::uint8_t>> draw(const plat::SceneDesc& desc, std::vector<fs::path> roots) {
    plat::Resources::clearCache();
    plat::Resources::setRoots(std::move(roots));
    std::vector<std::vector<std::uint8_t>> shots;
    for (auto [width, height] : kScreens) {
      surface.resize(width, height);
      std::vector<plat::SceneObject*> built = plat::buildInactive(world(), desc);
      std::vector<plat::SceneObject*> stack(built.begin(), built.end());
      while (!stack.empty()) {
        plat::SceneObject* o = stack.back();
        stack.pop_back();
        for (plat::Component* c : o->components())
          if (c->typeName().rfind("plat.", 0) != 0 || dynamic_cast<plat::AudioSource*>(c)) c->setEnabled(false);
        for (std::size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->child(i));
      }
      plat::activateBuilt(desc, built);
      h.stepFrames(1);
      int w = 0, hh = 0;
      shots.emplace_back();
      EXPECT_TRUE(surface.readPixels(w, hh, shots.back()));
      if (!saveAs.empty()) surface.savePng(saveAs + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png");
      for (plat::SceneObject* r : built) world().destroyImmediate(r);
    }
    return shots;
  }

  std::string saveAs;  // where the drawings are kept, when set
  plat::OffscreenSurface surface{64, 64};
  plat::RenderSystem render;
};

TEST_F(CroppedScenes, EveryShippedSceneDrawsAsWithTheWholePictures) {
  ASSERT_TRUE(fs::is_directory(BRAMBLE_WHOLE_PICTURES_DIR)) << "build the content first (target content)";
  const std::vector<fs::path> shipped{kContent, BRAMBLE_GEN_CONTENT_DIR};
  // The whole pictures come first; everything else from where the app finds it.
  const std::vector<fs::path> whole{BRAMBLE_WHOLE_PICTURES_DIR, kContent, BRAMBLE_GEN_CONTENT_DIR};
  const auto artefacts = testkit::artefactDir("cropped_scenes");
  int scenes = 0;
  for (const auto& entry : fs::directory_iterator(kContent / "scenes")) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const plat::SceneDesc desc = plat::parseSceneFile(entry.path());
    ++scenes;
    saveAs.clear();
    const auto before = draw(desc, whole);
    saveAs = (artefacts / name.substr(0, name.find('.'))).string();
    const auto after = draw(desc, shipped);
    for (std::size_t i = 0; i < std::size(kScreens); ++i) {
      const auto [w, h] = kScreens[i];
      const std::string shape = std::to_string(w) + "x" + std::to_string(h);
      // Each kept part is resampled on its own, so an edge may land up to two
      // pixels over, and a line thinner than a pixel after scaling comes out
      // lighter or darker here and there: one pixel in 10,000 may differ so.
      const testkit::ImageDifference d = testkit::compareImages(before[i], after[i], w, h, 2, 32);
      EXPECT_LE(d.unexplained, w * h / 10000) << name << " at " << shape << ": first at " << d.x << ", " << d.y;
    }
  }
  EXPECT_GE(scenes, 13);
}

}  // namespace
