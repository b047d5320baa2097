// What autoplay's view check reports on a 4:3 screen (a view 17.8 x 13.3 units):
// only what rests, and only by the pixels it draws or the shape it is touched by.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/ViewCheck.h"
#include "app/camera/CameraController.h"
#include "app/util/KeepInView.h"
#include "app/input/UserInput.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "tests/testkit/Headless.h"

namespace {

using Bramblecove::Autoplay::ViewCheck;

// w x h pixels, opaque only in columns [from, to).
std::shared_ptr<plat::Picture> Picture(int w, int h, int from, int to) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < from || x >= to) rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = 0;
  return std::make_shared<plat::Picture>(w, h, std::move(rgba));
}

class ViewCheckTest : public testkit::HeadlessTest {
 protected:
  ViewCheckTest() : render(world()), check(world()) {
    world().addSystem(&render);
    render.setFallbackOutputSize({1024, 768});
    auto* cam = world().createInactiveObject("Main Camera");
    cam->tag = "MainCamera";
    cam->setPosition({0, 0, -10});
    cam->add<plat::Camera>()->orthographicSize = 5;
    cam->add<Nuvra::Module::Core::CameraController>();
    cam->setActive(true);
  }
  ~ViewCheckTest() override { world().removeSystem(&render); }

  plat::SceneObject* Friend(const std::string& name, plat::Vec2 at, std::shared_ptr<plat::Picture> picture) {
    auto* o = world().createObject(name);
    o->setPosition({at.x, at.y, 0});
    o->add<plat::Sprite>(plat::Asset<plat::Picture>(std::move(picture), name));
    o->add<Nuvra::Module::Core::KeepInView>();
    return o;
  }
  // Steps s seconds, checking every frame; the objects named in the reports.
  std::vector<std::string> Run(float s, const std::function<void()>& eachFrame = {}) {
    std::vector<std::string> lines;
    for (int i = 0; i < static_cast<int>(s * 30); ++i) {
      if (eachFrame) eachFrame();
      h.stepFrames(1);
      check.step("Test/Stage", lines);
    }
    return lines;
  }
  static bool Names(const std::vector<std::string>& lines, const std::string& who) {
    for (const auto& l : lines)
      if (l.find(": " + who + " rests at") != std::string::npos) return true;
    return false;
  }

  plat::RenderSystem render;
  ViewCheck check;
};

TEST_F(ViewCheckTest, ReportsWhatRestsPartlyOutsideByItsSeenPixelsOnce) {
  Friend("Inside", {0, 0}, Picture(200, 200, 0, 200));
  Friend("Cut", {8.5f, 0}, Picture(200, 200, 0, 200));                // x 7.5..9.5, past 8.89
  Friend("Padded", {8.0f, 0}, Picture(400, 100, 150, 250));           // quad 6..10, seen 7.5..8.5
  Friend("Parked", {0, -100}, Picture(200, 200, 0, 200));             // off-stage on every shape
  auto* walker = Friend("Walker", {-12, 2}, Picture(200, 200, 0, 200));
  auto* touch = world().createObject("Touch");                        // draws nothing, touched at x 8..10
  touch->setPosition({9, -3, 0});
  touch->add<plat::BoxCollider>()->setSize({2, 2});
  touch->add<Nuvra::Module::Core::UserInput>();

  EXPECT_EQ(Run(0.8f), std::vector<std::string>{}) << "nothing has rested a second yet";
  // The walker crosses the left edge at 2 units a second; the others rest.
  std::vector<std::string> lines = Run(2, [walker] {
    walker->setPosition(walker->position() + plat::Vec3{2.0f / 30, 0, 0});
  });
  EXPECT_TRUE(Names(lines, "Cut"));
  EXPECT_TRUE(Names(lines, "Touch"));
  EXPECT_EQ(lines.size(), 2u) << lines[0];
  EXPECT_NE(lines[0].find("Test/Stage at frame "), std::string::npos) << lines[0];

  // Once each; the walker stops half outside and is reported after its rest.
  lines = Run(1.5f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(Names(lines, "Walker")) << lines[0];
  EXPECT_NE(lines[0].find("past the view x -8.88889..8.88889, y -6.66667..6.66667"), std::string::npos) << lines[0];

  // A new scene visit looks again.
  check.reset();
  EXPECT_EQ(Run(1.5f).size(), 3u);
}

TEST_F(ViewCheckTest, AnOffStageMarkMayRestWhollyOutsideButNotAcrossTheEdge) {
  auto* waiting = Friend("Waiting", {10.5f, 0}, Picture(200, 200, 0, 200));  // wholly outside 4:3, inside 21:9
  waiting->get<Nuvra::Module::Core::KeepInView>()->offStage = true;
  auto* across = Friend("Across", {-9, 0}, Picture(200, 200, 0, 200));
  across->get<Nuvra::Module::Core::KeepInView>()->offStage = true;
  const std::vector<std::string> lines = Run(1.5f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(Names(lines, "Across")) << lines[0];
}

}  // namespace
