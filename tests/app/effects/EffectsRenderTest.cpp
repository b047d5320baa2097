/*
 * Draws one sparkle burst into an offscreen surface and judges it by its pixels. The fixture
 * supplies the surface, the main camera and the kinds the shipped pictures and clips need; the
 * test then covers the view with a grey wall, starts the burst and counts gold pixels while it
 * runs and again after it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/effects/Effect_Bling.h"
#include "platform/audio/AudioClipKind.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "tests/app/effects/EffectTestKit.h"

namespace {

class EffectsRenderTest : public effects_test::EffectTest {
 protected:
  plat::OffscreenSurface surface{320, 180};
  plat::RenderSystem render{world()};

  EffectsRenderTest() {
    plat::registerPictureKind();
    plat::registerAudioClipKind();
    render.setSurface(&surface);
    plat::SceneObject* cam = world().createObject("Camera");
    cam->tag = "MainCamera";
    cam->add<plat::Camera>()->backgroundColor = plat::Color{0, 0, 0, 1};
  }
  // Pixels that are clearly yellow (the sparkle's gold) in the whole output.
  int goldPixels() {
    int n = 0;
    // Looks at every second pixel both ways, so a count of 20 stands for roughly 80 gold pixels.
    for (int y = 0; y < 180; y += 2)
      for (int x = 0; x < 320; x += 2) {
        const plat::Color c = surface.probe(x, y);
        n += c.r > 0.8f && c.g > 0.7f && c.b < 0.6f;
      }
    return n;
  }
};

TEST_F(EffectsRenderTest, ShippedSparklesDrawAboveTheGamesSprites) {
  // A game sprite covering the view at a high order of the default layer.
  plat::SceneObject* wall = world().createObject("Wall");
  auto* s = wall->add<plat::Sprite>();
  s->setPicture(plat::Asset<plat::Picture>(
      std::make_shared<plat::Picture>(1, 1, std::vector<std::uint8_t>{60, 60, 60, 255}), "wall"));
  // Higher than the sparkles' own order of 10000, so they can win by their sorting layer alone.
  s->sortingOrder = 30000;
  wall->setLocalScale({3000, 3000, 1});

  Nuvra::NuvraEffect::Instance()->ShowBling({0, 0}, 1.2f, 1.7f, 0, 1);
  h.stepSeconds(0.3f);
  EXPECT_NEAR(surface.probe(5, 5).r, 60 / 255.0f, 0.02f) << "the wall covers the view";
  const int shown = goldPixels();
  EXPECT_GT(shown, 20);
  const std::filesystem::path shots = testkit::artefactDir("effects_screens");
  EXPECT_TRUE(surface.savePng(shots / "bling.png"));
  h.stepSeconds(1);
  EXPECT_EQ(goldPixels(), 0) << "all gone";
}

}  // namespace
