// A warm frame of drawing makes no heap allocation of ours.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"
#include "tests/testkit/AllocationCounter.h"
#include "tests/testkit/Headless.h"

namespace {

using namespace plat;

// Fills all four channels of each pixel with 200, so the picture is partly see-through, not
// opaque.
Asset<Picture> square(int side) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(side) * side * 4, 200);
  return Asset<Picture>(std::make_shared<Picture>(side, side, std::move(px)), "square");
}

TEST(DrawAllocationTest, WarmFramesAllocateNothing) {
  testkit::Headless h;
  OffscreenSurface surface(160, 90);
  RenderSystem rs(h.world());
  rs.setSurface(&surface);
  h.world().createObject("cam")->add<Camera>();
  auto pic = square(32);
  for (int i = 0; i < 60; ++i) {
    SceneObject* o = h.world().createObject("s");
    o->setPosition({i * 0.1f - 3, 0, 0});
    o->setRotation(i * 7.0f);
    o->add<Sprite>(pic)->sortingOrder = i % 5;
  }
  SceneObject* piece = h.world().createObject("piece");
  piece->add<SortingGroup>();
  h.world().createObject("mask", piece)->add<SpriteMask>(square(16));
  SceneObject* img = h.world().createObject("img", piece);
  img->add<Sprite>(pic)->maskInteraction = MaskInteraction::VisibleInsideMask;

  // Frames run before the counter starts so that first-frame setup is not charged to the measured
  // frames.
  h.stepFrames(3);
  testalloc::start();
  for (int i = 0; i < 10; ++i) {
    // At i = 0 the piece stays where it was created, then it moves 0.05 a frame up to 0.45. The
    // measured frames therefore cover a standing piece as well as a moving one.
    piece->setPosition({i * 0.05f, 0, 0});  // the piece moves with its mask
    h.stepFrames(1);
  }
  EXPECT_EQ(testalloc::stop(), 0);
  // 60 loose sprites plus the masked image make 61; the mask is not counted. This also keeps the
  // test from passing with nothing drawn.
  EXPECT_EQ(rs.lastStats().drawn, 61u);
}

}  // namespace
