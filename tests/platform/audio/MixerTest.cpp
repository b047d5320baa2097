/*
 * Drives the mixer by hand, without a device or a world, so each result depends only on the frames
 * asked for. A test acquires a voice, gives it a clip and plays it, then pulls sound with mix or
 * moves time with advance, and reads the samples or the voice's state. Samples are interleaved
 * left and right, and 16384 reads as 0.5. setClip takes a plain pointer, so the tests keep the
 * clip handles alive while the voices use them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "tests/platform/audio/AudioFixtures.h"

using plat::Mixer;
using plat::VoiceId;

namespace {

std::vector<float> mix(Mixer& m, int frames) {
  // Two floats per frame. The filler lies far outside the range of sound, so a sample the mixer
  // failed to write would stand out.
  std::vector<float> out(2 * frames, 99.0f);  // stale data must be overwritten
  m.mix(out.data(), frames);
  return out;
}

}  // namespace

// The first voice gives 0.5 * 0.5 = 0.25 on both sides. The stereo clip adds 0.25 on the left and
// -0.25 on the right, which makes 0.5 and 0. Volume changes show in the very next frame.
TEST(Mixer, ScalesByVolumeSpreadsMonoAndSumsVoices) {
  Mixer m(48000);
  auto half = audiotest::constant("half", 0.1f, 16384);
  auto stereo = plat::AudioClip::fromSamples("lr", 48000, 2, {8192, -8192, 8192, -8192, 8192, -8192, 8192, -8192});
  VoiceId a = m.acquire();
  m.setClip(a, half.get());
  m.setVolume(a, 0.5f);
  m.play(a, 0);
  auto out = mix(m, 2);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.25f);

  VoiceId b = m.acquire();
  m.setClip(b, stereo.get());
  m.play(b, 0);
  out = mix(m, 2);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], 0.0f);

  m.setVolume(a, 0.6f);
  VoiceId c = m.acquire();
  m.setClip(c, half.get());
  m.setVolume(c, 0.6f);
  m.play(c, 0);
  // Silenced but not stopped: the voice still moves on, and its four frames are used up by the
  // blocks of 2, 1 and 1.
  m.setVolume(b, 0);
  out = mix(m, 1);
  EXPECT_FLOAT_EQ(out[0], 0.6f);  // 0.3 + 0.3, under the ceiling: untouched
  mix(m, 1);

  EXPECT_EQ(m.playingCount(), 2u) << "the four-frame stereo clip is over";
  m.setVolume(c, 0);
  m.setVolume(a, 7.0f);  // out of range: full volume
  EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.5f);
}

// Three voices near 1.0 and one at 0.25 sum to about 3.25. The lowest sample is checked as well as
// the highest, so the level must sit at the ceiling from the first frame on, with no slow approach
// and no dips.
TEST(Mixer, LimiterTurnsLoudSumsDownUnderTheCeilingAndRecovers) {
  Mixer m(48000);
  auto loud = audiotest::constant("loud", 1.0f, 32767);
  auto quiet = audiotest::constant("quiet", 2.0f, 8192);
  std::vector<VoiceId> voices;
  for (int i = 0; i < 3; ++i) {
    voices.push_back(m.acquire());
    m.setClip(voices.back(), loud.get());
    m.play(voices.back(), 0);
  }
  VoiceId q = m.acquire();
  m.setClip(q, quiet.get());
  m.play(q, 0);
  auto out = mix(m, 4800);
  float lowest = 1, highest = 0;
  for (float f : out) {
    lowest = std::min(lowest, f);
    highest = std::max(highest, f);
  }
  EXPECT_LE(highest, Mixer::kCeiling) << "three full-scale sounds and more: never clipped";
  EXPECT_GT(lowest, Mixer::kCeiling - 0.01f) << "turned down to the ceiling, not cut away";
  for (VoiceId v : voices) m.stop(v);
  out = mix(m, 48000 / 2);
  // Size minus 2 is the left sample of the last frame, half a second after the loud voices
  // stopped.
  EXPECT_NEAR(out[out.size() - 2], 0.25f, 0.01f) << "the quiet sound is back at its own level";
}

TEST(Mixer, MusicDucksSmoothlyWhileSpeechPlays) {
  Mixer m(48000);
  auto tune = audiotest::constant("tune", 10.0f, 13107);  // 0.4
  auto line = audiotest::constant("line", 1.0f, 0);       // speech, silent here so the music shows alone
  VoiceId music = m.acquire();
  m.setClip(music, tune.get());
  m.setBus(music, plat::AudioBus::Music);
  m.play(music, 0);
  EXPECT_NEAR(mix(m, 480)[0], 0.4f, 1e-3);

  VoiceId speech = m.acquire();
  m.setClip(speech, line.get());
  m.setBus(speech, plat::AudioBus::Speech);
  m.play(speech, 0);
  // The last sample carries over from block to block, so a jump at a block's edge is caught too.
  // It starts at 0.4, the level of the music before the speech.
  float biggestStep = 0, previous = 0.4f;
  std::vector<float> out;
  for (int block = 0; block < 24; ++block) {  // half a second, in device-sized blocks
    out = mix(m, 1000);
    for (std::size_t i = 0; i < out.size(); i += 2) {
      biggestStep = std::max(biggestStep, std::fabs(out[i] - previous));
      previous = out[i];
    }
  }
  EXPECT_NEAR(out[0], 0.4f * Mixer::kDuckGain, 0.01f) << "under the voice";
  EXPECT_LT(biggestStep, 1e-3f) << "no step to hear";

  m.stop(speech);
  // 192 blocks of 1000 frames are four seconds, time enough for the gain to come back, and the
  // ten-second tune is still playing at the end.
  for (int block = 0; block < 48 * 4; ++block) out = mix(m, 1000);
  EXPECT_NEAR(out[0], 0.4f, 0.01f) << "back up once the voice is done";

  VoiceId effect = m.acquire();
  m.setClip(effect, line.get());
  m.play(effect, 0);
  EXPECT_NEAR(mix(m, 480)[0], 0.4f, 0.01f) << "effects do not duck the music";
}

// Covers the ways a voice's end can move: a fade, a fade while paused, and a changed pitch. The
// fade lasts 0.01 * 48000 = 480 frames, so the voice still plays after 400 and has ended by 500,
// and that counts as one end.
TEST(Mixer, FadeOutDiesAwayThenEndsAndPitchChangesSpeed) {
  Mixer m(48000);
  auto clip = audiotest::constant("c", 1.0f, 16384);
  VoiceId v = m.acquire();
  m.setClip(v, clip.get());
  m.play(v, 0);
  m.fadeOut(v, 0.01);  // 480 frames
  auto out = mix(m, 400);
  EXPECT_NEAR(out[0], 0.5f, 0.01f);
  for (std::size_t i = 2; i < out.size(); i += 2) ASSERT_LT(out[i], out[i - 2]) << "falling at frame " << i / 2;
  EXPECT_TRUE(m.state(v).playing);
  mix(m, 100);
  EXPECT_FALSE(m.state(v).playing);
  EXPECT_EQ(m.state(v).ends, 1u);

  m.play(v, 0);
  m.setPaused(v, true);
  // No frames are mixed after this call, so the voice has to end inside fadeOut itself. Waiting
  // for the fade would leave it hanging, as a paused voice does not move.
  m.fadeOut(v, 0.5);
  EXPECT_FALSE(m.state(v).playing) << "a paused voice has nothing to fade: it ends at once";

  // Twice the speed: a tenth of a second of clip is over in half the time.
  auto tenth = audiotest::constant("tenth", 0.1f, 16384);
  VoiceId fast = m.acquire();
  m.setClip(fast, tenth.get());
  m.setPitch(fast, 2.0f);
  m.play(fast, 0);
  // The clip has 4800 frames and is read two at a time, so it lasts exactly 2400 output frames:
  // still playing after 2399, over after one more.
  mix(m, 2399);
  EXPECT_TRUE(m.state(fast).playing);
  mix(m, 1);
  EXPECT_FALSE(m.state(fast).playing);
}

// Positions are told in seconds of the clip, whatever its rate. At output frame 200 the single
// voice ends and rewinds to 0, while the looped one wraps to 0 and counts no end, so 50 frames
// later it stands at 50 / 48000.
TEST(Mixer, ResamplesToTheOutputRateAndEndsOrLoops) {
  Mixer m(48000);
  // 100 frames at 24 kHz last 200 output frames.
  auto clip = audiotest::constant("c", 100.0f / 24000.0f, 3000, 24000);
  VoiceId once = m.acquire();
  m.setClip(once, clip.get());
  m.play(once, 0);
  VoiceId looped = m.acquire();
  m.setClip(looped, clip.get());
  m.setLoop(looped, true);
  m.play(looped, 0);

  std::vector<float> out(2 * 199);
  m.mix(out.data(), 199);
  EXPECT_TRUE(m.state(once).playing);
  EXPECT_NEAR(m.state(once).seconds, 199.0 / 48000.0, 1e-9);
  m.mix(out.data(), 1);
  EXPECT_FALSE(m.state(once).playing);
  EXPECT_EQ(m.state(once).ends, 1u);
  EXPECT_EQ(m.state(once).seconds, 0.0) << "rewound";
  EXPECT_TRUE(m.state(looped).playing);
  m.mix(out.data(), 50);
  EXPECT_NEAR(m.state(looped).seconds, 50.0 / 48000.0, 1e-9);
  EXPECT_EQ(m.state(looped).ends, 0u);
}

// 4800 frames are 0.1 s, so a start at 0.1 leads to 0.2. A paused voice still reports playing,
// which tells it from one that has ended. The last advance is a full second with only 0.3 s left,
// and still counts a single end.
TEST(Mixer, AdvanceMovesLikeMixingWithoutSound) {
  Mixer m(48000);
  auto clip = audiotest::constant("c", 0.5f, 1000);
  VoiceId v = m.acquire();
  m.setClip(v, clip.get());
  m.play(v, 0.1);
  m.advance(4800);
  EXPECT_NEAR(m.state(v).seconds, 0.2, 1e-9);
  m.setPaused(v, true);
  m.advance(4800);
  EXPECT_NEAR(m.state(v).seconds, 0.2, 1e-9) << "paused voices stand still";
  EXPECT_TRUE(m.state(v).playing);
  m.setPaused(v, false);
  m.advance(48000);
  EXPECT_FALSE(m.state(v).playing);
  EXPECT_EQ(m.state(v).ends, 1u);
}

TEST(Mixer, MutedOutputIsSilentButKeepsTime) {
  Mixer m(48000);
  auto clip = audiotest::constant("c", 0.5f, 16384);
  VoiceId v = m.acquire();
  m.setClip(v, clip.get());
  m.play(v, 0);
  m.setMuted(true);
  auto out = mix(m, 480);
  for (float f : out) ASSERT_EQ(f, 0.0f);
  EXPECT_NEAR(m.state(v).seconds, 0.01, 1e-9);
  m.setMuted(false);
  // Sound is back at full level in the first frame after unmuting, with no fade in.
  EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.5f);
}

// Nothing is mixed here, so play itself must settle the start position and end a voice that has
// nothing to play. A start at exactly the clip's length is already past the end; in a loop it
// wraps, so 1.2 in a 0.5 s clip becomes 0.2. Without a clip even a looping voice must end, as it
// has no length to wrap around.
TEST(Mixer, StartPositionsAndClipsOfNone) {
  Mixer m(48000);
  auto clip = audiotest::constant("c", 0.5f, 1000);
  struct Case {
    const char* what;
    const plat::AudioClip* clip;
    bool loop;
    double start;
    bool playing;
    double seconds;
  } cases[] = {
      {"inside", clip.get(), false, 0.25, true, 0.25},
      {"negative reads as 0", clip.get(), false, -3, true, 0},
      {"NaN reads as 0", clip.get(), false, std::nan(""), true, 0},
      {"past the end ends at once", clip.get(), false, 0.5, false, 0},
      {"past the end of a loop wraps", clip.get(), true, 1.2, true, 0.2},
      {"clip of none ends at once", nullptr, false, 0, false, 0},
      {"clip of none looping still ends", nullptr, true, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VoiceId v = m.acquire();
    m.setClip(v, c.clip);
    m.setLoop(v, c.loop);
    m.play(v, c.start);
    EXPECT_EQ(m.state(v).playing, c.playing);
    EXPECT_NEAR(m.state(v).seconds, c.seconds, 1e-6);
    // The count has to be fresh for each case, although a released slot may be handed out again.
    EXPECT_EQ(m.state(v).ends, c.playing ? 0u : 1u);
    m.release(v);
  }
}

// A slot is used again after release, so the index alone cannot tell the old owner from the new
// one. Calls with the old id must do nothing: the new voice keeps playing, and the second release
// must not free its slot. Asking for the old id's state gives a voice that is not playing, not the
// state of the new one.
TEST(Mixer, ReleasedVoiceIdsStayStaleAfterReuse) {
  Mixer m(48000);
  auto clip = audiotest::constant("c", 0.5f, 1000);
  VoiceId old = m.acquire();
  m.release(old);
  VoiceId reused = m.acquire();
  EXPECT_EQ(reused.index, old.index);
  m.setClip(reused, clip.get());
  m.play(reused, 0);
  m.stop(old);
  m.setVolume(old, 0);
  m.release(old);
  EXPECT_FALSE(m.valid(old));
  EXPECT_TRUE(m.state(reused).playing);
  EXPECT_FALSE(m.state(old).playing);
  EXPECT_EQ(m.voiceCount(), 1u);
}
