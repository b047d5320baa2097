/*
 * Drives audio sources frame by frame and checks two views of the same playback: the state of the
 * source and the play record kept by the audio system. The fixture builds the system on its own
 * world, and source() makes an object whose clip is ready to play. Expected times rest on frames
 * of 1/30 s. The last two tests do without the fixture, to run a source with no system and one
 * whose system goes away first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "tests/platform/audio/AudioFixtures.h"
#include "tests/testkit/Headless.h"

using plat::AudioSource;
using plat::PlayRecord;

namespace {

class AudioSourceTest : public testkit::HeadlessTest {
 protected:
  // Built on the world of the base class and, being a member of the derived class, destroyed
  // before that world.
  plat::AudioSystem audio{world()};
  plat::ClipHandle tenth = audiotest::constant("Sound/Sfx/tenth", 0.1f, 1000);  // three frames

  AudioSource* source(plat::ClipHandle clip) {
    auto* s = world().createObject("snd")->add<AudioSource>();
    s->setClip(std::move(clip));
    return s;
  }
};

TEST_F(AudioSourceTest, PlaysForItsLengthInFrameTimeAndIsRecorded) {
  AudioSource* s = source(tenth);
  EXPECT_FLOAT_EQ(s->length(), 0.1f);
  h.stepFrames(2);
  s->setVolume(0.6f);
  s->play();
  EXPECT_TRUE(s->isPlaying());
  // Read after play() and before the next step, so it is the frame in which playback began; the
  // record must end exactly three frames later.
  const std::uint64_t startFrame = world().time.frameCount;
  h.stepFrames(1);
  EXPECT_NEAR(s->time(), 1.0 / 30, 1e-4);
  h.stepFrames(1);
  EXPECT_TRUE(s->isPlaying());
  h.stepFrames(1);
  EXPECT_FALSE(s->isPlaying());
  // A clip that ran out rewinds, so its time is 0 and not 0.1.
  EXPECT_EQ(s->time(), 0.0f);

  ASSERT_EQ(audio.plays().size(), 1u);
  const PlayRecord& r = audio.plays()[0];
  EXPECT_EQ(r.clip, "Sound/Sfx/tenth");
  EXPECT_EQ(r.object, s->object().id());
  EXPECT_FLOAT_EQ(r.volume, 0.6f);
  EXPECT_TRUE(r.playable);
  EXPECT_EQ(r.startFrame, startFrame);
  EXPECT_EQ(r.end, PlayRecord::End::Ended);
  EXPECT_EQ(r.stopFrame, startFrame + 3);
  EXPECT_NEAR(r.stopTime - r.startTime, 0.1, 1e-6);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndStopRewinds) {
  AudioSource* s = source(audiotest::constant("long", 1.0f, 1000));
  s->play();
  h.stepFrames(6);
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  // Thirty frames are as long as the whole clip, so a pause that let time run on would show here.
  // The place stays at 6/30 = 0.2 s, and three more frames after unpause() make 0.3 s.
  h.stepFrames(30);
  EXPECT_NEAR(s->time(), 0.2, 1e-4);
  s->unpause();
  EXPECT_TRUE(s->isPlaying());
  h.stepFrames(3);
  EXPECT_NEAR(s->time(), 0.3, 1e-4);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  EXPECT_EQ(audio.plays()[0].end, PlayRecord::End::Stopped);
  s->play();
  h.stepFrames(3);
  EXPECT_NEAR(s->time(), 0.1, 1e-4) << "played again from the start";
}

TEST_F(AudioSourceTest, SetTimeLoopAndPlayingAgain) {
  AudioSource* s = source(tenth);
  // Set before play(), which has to keep this place. 0.05 s are left, or one and a half frames, so
  // the second step ends the clip.
  s->setTime(0.05f);
  s->play();
  EXPECT_NEAR(s->time(), 0.05, 1e-4);
  h.stepFrames(2);
  EXPECT_FALSE(s->isPlaying()) << "only the rest of the clip played";

  s->setLoop(true);
  s->play();
  h.stepFrames(10);
  EXPECT_TRUE(s->isPlaying());
  // Ten frames are 0.333 s, which is three full rounds of 0.1 s and 0.033 s into the fourth.
  EXPECT_NEAR(s->time(), std::fmod(10.0 / 30, 0.1), 1e-3);
  s->play();  // restart while playing
  EXPECT_EQ(s->time(), 0.0f);
  s->setTime(1.05f);  // beyond the end of a loop: wraps
  EXPECT_NEAR(s->time(), 0.05, 1e-3);
  s->setLoop(false);
  s->setTime(0.5f);  // beyond the end of a one-shot: it is over
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, AudioRunsOnRealTimeWhileTheGameIsPaused) {
  AudioSource* s = source(tenth);
  // Scaled time stands still from here on, yet the clip still ends after its three frames.
  world().time.timeScale = 0;
  s->play();
  h.stepFrames(3);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ClipsOfNoneAndBrokenClipsEndAtOnce) {
  std::string junk = "RIFF....WAVEjunk";
  auto broken = plat::AudioClip::fromBytes(junk.data(), junk.size(), "Sound/Sfx/broken");
  EXPECT_EQ(h.log().errorCount(), 1u);
  // An empty handle and a handle to a clip that failed to decode must behave alike.
  for (const plat::ClipHandle& clip : {plat::ClipHandle{}, plat::ClipHandle(broken)}) {
    SCOPED_TRACE(clip ? "broken" : "none");
    AudioSource* s = source(clip);
    // Looping a clip of length zero must not keep it alive: there is nothing to wrap around.
    s->setLoop(true);
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->length(), 0.0f);
    s->setTime(2);
    s->pause();
    s->unpause();
    EXPECT_FALSE(s->isPlaying());
    // The newest record belongs to the play() above. Even a play without sound leaves one, which
    // starts and ends in the same frame.
    const PlayRecord& r = audio.plays().back();
    EXPECT_FALSE(r.playable);
    EXPECT_EQ(r.end, PlayRecord::End::Ended);
    EXPECT_EQ(r.stopFrame, r.startFrame);
  }
  EXPECT_EQ(audio.plays()[0].clip, "");
  EXPECT_EQ(audio.plays()[1].clip, "Sound/Sfx/broken");
}

TEST_F(AudioSourceTest, VolumeIsClampedAndFollowedInTheRecord) {
  AudioSource* s = source(tenth);
  struct Case {
    float in, out;
  } cases[] = {{0.25f, 0.25f}, {-1, 0}, {3, 1}, {std::nanf(""), 0}};
  s->play();
  for (const Case& c : cases) {
    s->setVolume(c.in);
    EXPECT_EQ(s->volume(), c.out);
    // lastVolume follows changes made during the play; no frame is stepped here, so the same play
    // is still running.
    EXPECT_EQ(audio.plays()[0].lastVolume, c.out);
  }
}

TEST_F(AudioSourceTest, DestroyingOrDisablingAPlayingSourceStopsIt) {
  AudioSource* a = source(tenth);
  AudioSource* b = source(tenth);
  a->play();
  b->play();
  // The object goes at the end of the frame, so the step below is needed before the voices are
  // counted.
  world().destroy(&a->object());
  b->setEnabled(false);
  h.stepFrames(1);
  EXPECT_FALSE(b->isPlaying());
  EXPECT_EQ(audio.plays()[0].end, PlayRecord::End::Stopped);
  EXPECT_EQ(audio.plays()[1].end, PlayRecord::End::Stopped);
  EXPECT_EQ(audio.mixer().voiceCount(), 1u) << "the destroyed source gave its voice back";
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
  AudioSource* s = source(tenth);
  s->setLoop(true);
  s->play();
  h.stepFrames(1);
  auto other = audiotest::constant("other", 0.5f, 1000);
  s->setClip(other);
  // Setting a clip does not carry playback over: the source is silent until play() is called
  // again, which adds a second record.
  EXPECT_FALSE(s->isPlaying());
  s->play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(audio.plays()[0].end, PlayRecord::End::Stopped);
  EXPECT_EQ(audio.playCount("other"), 1u);
  EXPECT_EQ(audio.lastPlay("other")->end, PlayRecord::End::Playing);
}

TEST(AudioSourceWithoutSystem, IsSilentAndEndsAtOnce) {
  testkit::Headless h;
  auto* s = h.world().createObject("snd")->add<AudioSource>();
  // One second long, so a source that is silent right after play() cannot simply have reached its
  // end.
  s->setClip(audiotest::constant("c", 1.0f, 1000));
  s->play();
  EXPECT_FALSE(s->isPlaying());
  h.stepFrames(2);
  h.world().destroy(&s->object());
  h.stepFrames(1);
}

TEST(AudioSourceWithoutSystem, OutlivesItsSystem) {
  testkit::Headless h;
  AudioSource* s = nullptr;
  {
    // The inner scope destroys the system while the source is still playing; the source must not
    // hold on to a voice of the dead system.
    plat::AudioSystem audio(h.world());
    s = h.world().createObject("snd")->add<AudioSource>();
    s->setClip(audiotest::constant("c", 1.0f, 1000));
    s->play();
    h.stepFrames(1);
  }
  EXPECT_FALSE(s->isPlaying());
  plat::AudioSystem again(h.world());
  s->play();
  EXPECT_TRUE(s->isPlaying()) << "takes a voice in the new system";
  h.stepFrames(3);
  // Three frames give 0.1 s, so the new play began at 0 and the frame spent in the first system
  // does not count.
  EXPECT_NEAR(s->time(), 0.1, 1e-4);
}

}  // namespace
