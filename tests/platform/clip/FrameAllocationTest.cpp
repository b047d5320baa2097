/*
 * Checks that clips and figures, once warmed up, play without allocating memory. Ten of each run
 * together while the handlers count frame changes and completions, so a run in which nothing moved
 * cannot pass. The count of allocations covers just the 60 frames between start and stop.
 */
#include <gtest/gtest.h>

#include "platform/clip/ClipController.h"
#include "platform/clip/FrameClip.h"
#include "platform/clip/SkeletalFigure.h"
#include "tests/testkit/AllocationCounter.h"
#include "tests/testkit/Headless.h"

namespace {

using namespace plat;

Asset<Picture> pic(int i) {
  // A name this long does not fit the inline buffer of the usual std::string, so copying it during
  // a frame would show up as an allocation.
  return Asset<Picture>(std::make_shared<Picture>(2, 2, std::vector<std::uint8_t>(16, 255)),
                        "Art/Characters/a_long_picture_name/" + std::to_string(i));
}

TEST(FrameAllocation, WarmClipsAndFiguresAllocateNothing) {
  testkit::Headless h;
  h.world().reserve(64, 128, 16);
  auto clip = std::make_shared<ClipAsset>();
  for (int i = 0; i < 6; ++i) clip->frames.push_back(pic(i));
  clip->frameRate = 30;  // a new frame every frame
  auto figure = std::make_shared<SkeletonData>();
  figure->animations.push_back({"a_long_animation_name_walk", 0.2f, {pic(10), pic(11), pic(12)}});

  int changes = 0, completions = 0;
  for (int i = 0; i < 10; ++i) {
    SceneObject* o = h.world().createObject("clip");
    o->add<FrameClip>()->setClip(Asset<ClipAsset>(clip, "clip"));
    o->add<ClipController>()->frameChanged.add([&](int) { ++changes; });
    auto* f = h.world().createObject("figure")->add<SkeletalFigure>();
    f->setData(Asset<SkeletonData>(figure, "figure"));
    f->setAnimation(0, "a_long_animation_name_walk", true);
    f->completed.add([&](int, const std::string&) { ++completions; });
  }
  // Warm-up: allocations made in the first frames do not count.
  h.stepFrames(10);
  testalloc::start();
  h.stepFrames(60);
  EXPECT_EQ(testalloc::stop(), 0);
  // Ten clips change once a frame, about 700 times in 70 frames. The warm-up alone gives about
  // 100, so passing 500 needs the measured part too.
  EXPECT_GT(changes, 500);
  EXPECT_GT(completions, 50);
}

}  // namespace
