/*
 * Checks that warmed-up audio frames and ordinary source calls never reach operator new. The
 * counter starts before the world is built, so setup gives it something to count, and only what is
 * added after the warm-up must be zero.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "tests/platform/audio/AudioFixtures.h"
#include "tests/testkit/AllocationCounter.h"
#include "tests/testkit/Headless.h"

namespace {

TEST(AudioAllocation, WarmFramesAndSourceCallsAllocateNothing) {
  testalloc::start();
  testkit::Headless h;
  plat::AudioOptions quiet;
  quiet.record = false;
  plat::AudioSystem audio(h.world(), quiet);
  auto clip = audiotest::constant("c", 0.2f, 1000);
  std::vector<plat::AudioSource*> sources;
  for (int i = 0; i < 64; ++i) {
    auto* s = h.world().createObject("s")->add<plat::AudioSource>();
    s->setClip(clip);
    s->setLoop(i % 2 == 0);
    s->play();
    sources.push_back(s);
  }
  h.stepFrames(10);  // warm: every source has its voice, half of them have ended

  // A count still at zero after all this setup would mean the counter is not hooked in, and the
  // final difference would pass without proving anything.
  const long before = testalloc::count();
  ASSERT_GT(before, 0) << "the counting operator new is not in use";
  for (int frame = 0; frame < 30; ++frame) {
    h.world().time.advance(testkit::kFrame);
    audio.beforeFrame(h.world());
    for (plat::AudioSource* s : sources) {
      s->setVolume(0.5f);
      if (s->isPlaying()) s->pause();
      else s->unpause();
      (void)s->time();
      // One-shots that are not playing start again, so restarts fall inside the measured stretch
      // too.
      if (!s->loop() && !s->isPlaying()) s->play();
    }
  }
  EXPECT_EQ(testalloc::stop() - before, 0);
}

}  // namespace
