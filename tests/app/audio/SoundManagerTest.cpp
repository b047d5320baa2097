/*
 * Steps a headless world at 30 frames a second and checks how SoundManager starts, queues, pauses,
 * mutes, fades and clears away sounds. A request lands either in the free list or on a named
 * track, while one music source lives apart from both. The manager's per-frame housekeeping drops
 * finished sources and emptied tracks, so many checks depend on the exact number of frames
 * stepped. The manager is reached through a static accessor, so the fixture resets it before and
 * after a test. The last tests read the mixer's output samples instead of the manager's state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "app/audio/SoundExtensionMethod.h"
#include "app/audio/SoundManager.h"
#include "platform/audio/AudioSystem.h"
#include "tests/testkit/Headless.h"

using namespace Nuvra::Module::Core;
using plat::PlayRecord;

namespace {

AudioClip tone(const std::string& name, float seconds) {
  auto frames = static_cast<std::size_t>(seconds * 48000 + 0.5f);
  return plat::AudioClip::fromSamples(name, 48000, 1, std::vector<std::int16_t>(frames, 1000));
}

// Members are initialised in the order they are declared, and the tests rely on it: first the
// reset, then the audio system, then the manager that plays through it.
class SoundManagerTest : public testkit::HeadlessTest {
 protected:
  // This body runs before the members and the base are destroyed, so the manager is let go while
  // the audio system and the world still exist.
  ~SoundManagerTest() override { SoundManager::ResetForTests(); }

  // Before the manager is made: indices start again at 0 in every test.
  bool fresh_ = (SoundManager::ResetForTests(), true);
  plat::AudioSystem audio{world()};
  SoundManager* sm = SoundManager::Instance();
  AudioClip a = tone("a", 0.1f);  // three frames
  AudioClip b = tone("b", 0.1f);
  AudioClip c = tone("c", 0.1f);
  AudioClip longClip = tone("long", 2.0f);

  // Searches the free list alone, so a sound on a track, the music source and a sound already
  // cleared away all give null. Look the source up again after stepping frames rather than keeping
  // the pointer, since housekeeping may have removed it.
  CustomAudioSource* freeSource(int index) {
    for (auto& r : sm->audioList)
      if (r && r->Index == index) return r.get();
    return nullptr;
  }
  // Gives the latest record for a clip name. If there is none the test is marked failed, but an
  // empty record is returned so that the caller can still read fields without touching null.
  const PlayRecord& played(const std::string& clip) {
    const PlayRecord* r = audio.lastPlay(clip);
    EXPECT_NE(r, nullptr) << clip << " never played";
    static PlayRecord none;
    return r ? *r : none;
  }
  CustomAudioSource* bgm() { return sm->bgmAud.get(); }
};

// The music source takes index 0 when the manager is made, which is why the first sound below gets
// 1.
TEST_F(SoundManagerTest, ManagerMusicSourceAndIndices) {
  EXPECT_TRUE(SoundManager::IsExist());
  EXPECT_EQ(SoundManager::Instance(), sm);
  EXPECT_EQ(sm->object().name(), "Nuvra.Module.Core.SoundManager");
  EXPECT_EQ(sm->object().scene(), plat::kPersistentScene);
  ASSERT_NE(bgm(), nullptr);
  EXPECT_EQ(bgm()->Index, 0);
  EXPECT_EQ(bgm()->object().name(), "BGM Aud");
  EXPECT_EQ(bgm()->object().parent(), &sm->object());
  EXPECT_TRUE(bgm()->Loop());
  EXPECT_EQ(sm->BgmVolume(), 0.7f);
  EXPECT_EQ(sm->SoundVolume(), 0.7f);

  // Free and track sounds draw from one counter: two free sounds take 1 and 2, and the one
  // appended to T takes 3.
  int first = sm->PlaySound(a, 1, false, 0, "");
  int second = SoundExtensionMethod::PlaySound(b);
  int third = SoundExtensionMethod::AppendSound(c, "T");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(third, 3);
  EXPECT_EQ(freeSource(1)->object().name(), "1");
  EXPECT_EQ(freeSource(1)->object().parent(), &sm->object());

  // With playing switched off, requests give -1 and must not leave a half-made object behind,
  // hence the object count before and after.
  sm->isPlayable = false;
  std::size_t objects = world().objectCount();
  EXPECT_EQ(sm->PlaySound(a, 1, false, 0, ""), -1);
  EXPECT_EQ(sm->AppendSound(a, 1, false, 0, "T"), -1);
  sm->PlayBGM(a);
  EXPECT_EQ(world().objectCount(), objects);
  EXPECT_FALSE(bgm()->Clip());
}

// Three sources share one clip of three frames, so what tells them apart is only whether they loop
// or are paused.
TEST_F(SoundManagerTest, FinishedOneShotsGoTheFrameAfterTheyEndLoopsAndPausedOnesStay) {
  int once = sm->PlaySound(a, 1, false, 0, "");
  int looped = sm->PlaySound(a, 1, true, 0, "");
  int paused = sm->PlaySound(a, 1, false, 0, "");
  freeSource(paused)->Pause();
  // The reference turns false once the object is destroyed, so it can be tested after the source
  // itself has gone.
  plat::ObjectRef onceObj = &freeSource(once)->object();
  h.stepFrames(2);
  EXPECT_TRUE(onceObj);
  h.stepFrames(1);  // a ends in this frame
  EXPECT_FALSE(onceObj) << "destroyed by this frame's housekeeping";
  EXPECT_EQ(freeSource(once), nullptr);
  // Thirty frames are ten times the clip's length, enough for the looped or the paused source to
  // be cleared away if either were taken for finished.
  h.stepFrames(30);
  ASSERT_NE(freeSource(looped), nullptr);
  EXPECT_TRUE(freeSource(looped)->IsPlaying());
  ASSERT_NE(freeSource(paused), nullptr);
  EXPECT_EQ(sm->audioList.size(), 2u);
}

// An empty track name means different things to the two calls: PlaySound puts the sound in the
// free list, AppendSound queues it on a track whose name is empty.
TEST_F(SoundManagerTest, AppendsWithoutTrackNameQueueOnTheEmptyNamedTrack) {
  sm->AppendSound(a, 1, false, 0, "");
  sm->AppendSound(b, 1, false, 0, "");
  EXPECT_TRUE(sm->audioList.empty());
  AudioTrack* track = sm->GetTrackByNameOrNull("");
  ASSERT_NE(track, nullptr);
  ASSERT_EQ(track->AudioCount(), 2);
  plat::ObjectRef aObj = &track->audios[0]->object();
  EXPECT_TRUE(track->audios[0]->IsPlaying());
  EXPECT_FALSE(track->audios[1]->IsPlaying());

  // Frames 1 and 2 still belong to a. In frame 3 it ends and b starts within the same frame, so
  // the two records share a frame number and no silent frame lies between them.
  h.stepFrames(2);
  EXPECT_EQ(audio.playCount("b"), 0u);
  h.stepFrames(1);
  EXPECT_EQ(played("a").end, PlayRecord::End::Ended);
  EXPECT_EQ(played("b").startFrame, played("a").stopFrame) << "b follows as soon as a is seen to end";
  EXPECT_FALSE(aObj);
  EXPECT_EQ(sm->GetTrackByNameOrNull("")->AudioCount(), 1);

  h.stepFrames(3);  // b ends and goes; the empty track goes a frame later
  EXPECT_EQ(sm->GetTrackByNameOrNull("")->AudioCount(), 0);
  h.stepFrames(1);
  EXPECT_EQ(sm->GetTrackByNameOrNull(""), nullptr);
}

// PlaySound on an occupied track clears both the playing sound and the queue behind it, whereas
// AppendSound would have waited its turn.
TEST_F(SoundManagerTest, PlayingOnATrackReplacesWhatItHeld) {
  sm->PlaySound(longClip, 1, false, 0, "T");
  sm->AppendSound(b, 1, false, 0, "T");
  // The pointer is used again after the replacement, so the track must be emptied and refilled in
  // place, not removed and made anew.
  AudioTrack* t = sm->GetTrackByNameOrNull("T");
  plat::ObjectRef first = &t->audios[0]->object();
  plat::ObjectRef queued = &t->audios[1]->object();
  h.stepFrames(1);
  sm->PlaySound(c, 1, false, 0, "T");
  ASSERT_EQ(t->AudioCount(), 1);
  EXPECT_TRUE(t->audios[0]->IsPlaying());
  EXPECT_EQ(t->audios[0]->Clip(), c);
  EXPECT_EQ(played("long").end, PlayRecord::End::Stopped) << "silenced at once";
  // The old sound is silent as soon as it is replaced, but the objects of both removed sources are
  // checked a frame later, when they have been destroyed.
  h.stepFrames(1);
  EXPECT_FALSE(first);
  EXPECT_FALSE(queued);
  EXPECT_EQ(audio.playCount("b"), 0u);
}

TEST_F(SoundManagerTest, PausingKeepsSoundsWhereTheyWereAndNewOnesPlayAtOnce) {
  int mid = sm->PlaySound(longClip, 1, false, 0, "");
  sm->PlaySound(longClip, 1, false, 0, "track");
  // Fifteen frames are half a second, so both sounds are well inside their two seconds when they
  // are paused.
  h.stepFrames(15);
  const float at = freeSource(mid)->Time();
  world().time.timeScale = 0;
  sm->PauseAllSounds();
  // Pausing marks the sources that exist at that moment and sets no lasting state, so a sound
  // asked for afterwards plays normally, even with the time scale at 0.
  int during = sm->PlaySound(a, 1, false, 0, "");
  EXPECT_TRUE(freeSource(during)->IsPlaying());
  // Three seconds pass, longer than the whole two-second clip, so a source that was not really
  // held would have ended and been removed.
  h.stepFrames(90);
  ASSERT_NE(freeSource(mid), nullptr) << "a paused sound stays alive";
  EXPECT_TRUE(freeSource(mid)->IsPause);
  EXPECT_FLOAT_EQ(freeSource(mid)->Time(), at);
  EXPECT_TRUE(sm->GetTrackByNameOrNull("track")->audios[0]->IsPause);
  EXPECT_EQ(freeSource(during), nullptr) << "the one started during the pause played and went";

  world().time.timeScale = 1;
  sm->ResumeAllSounds();
  EXPECT_TRUE(freeSource(mid)->IsPlaying());
  // Half a second more brings the sound to about 1.0 s of 2.0, and the 1.5 s stepped afterwards
  // carry it past its end.
  h.stepFrames(15);
  EXPECT_NEAR(freeSource(mid)->Time(), at + 0.5f, 1e-3);
  h.stepSeconds(1.5f);
  EXPECT_EQ(freeSource(mid), nullptr);
}

// The steps build on each other: a mute remembers the volume to return to, and each block starts
// from the volume the block before it left.
TEST_F(SoundManagerTest, MutingAndVolumes) {
  int old = sm->PlaySound(longClip, 0.5f, false, 0, "");
  // The multiplier stays with the source, so it must survive the mute: 0.5 x 0.7 = 0.35 here and
  // again after the unmute.
  EXPECT_FLOAT_EQ(freeSource(old)->Aud->volume(), 0.35f) << "multiplier times the sound volume";
  sm->MuteSound();
  EXPECT_TRUE(sm->IsMuteSound());
  int fresh = sm->PlaySound(longClip, 1, false, 0, "");
  EXPECT_EQ(freeSource(old)->Aud->volume(), 0.0f);
  EXPECT_EQ(freeSource(fresh)->Aud->volume(), 0.0f) << "a sound started while muted is silent";
  sm->MuteSound();  // a second mute keeps the volume to return to
  sm->UnMuteSound();
  EXPECT_FALSE(sm->IsMuteSound());
  EXPECT_FLOAT_EQ(sm->SoundVolume(), 0.7f);
  EXPECT_FLOAT_EQ(freeSource(old)->Aud->volume(), 0.35f);
  EXPECT_FLOAT_EQ(freeSource(fresh)->Aud->volume(), 0.7f);
  sm->UnMuteSound();  // without a mute: nothing to restore
  EXPECT_FLOAT_EQ(sm->SoundVolume(), 0.7f);

  sm->MuteSound();
  sm->SetSoundVolume(0.5f);
  EXPECT_FALSE(sm->IsMuteSound()) << "a volume above 0 ends the mute";
  EXPECT_FLOAT_EQ(freeSource(fresh)->Volume, 0.5f);
  // Setting 0 during a mute is not a volume above 0, so unlike the 0.5 before it, it leaves the
  // mute in place.
  sm->MuteSound();
  sm->SetSoundVolume(0);
  EXPECT_TRUE(sm->IsMuteSound());

  sm->MuteBGM();
  EXPECT_TRUE(sm->IsMuteBgm());
  EXPECT_EQ(bgm()->Volume, 0.0f);
  EXPECT_FLOAT_EQ(bgm()->Aud->volume(), 0.0f);
  EXPECT_FLOAT_EQ(freeSource(old)->Volume, 0.0f) << "music volume leaves sounds alone";
  sm->UnMuteBGM();
  EXPECT_FLOAT_EQ(bgm()->Volume, 0.7f);
  // NaN fails every comparison, so a plain range check could let it through to the mixer. It has
  // to end up as 0.
  sm->SetBGMVolume(std::nanf(""));
  EXPECT_EQ(sm->BgmVolume(), 0.0f);
}

// A change of music takes about a second: half a second down on the old clip, the switch, then
// half a second up on the new one. The very first music has nothing to fade from and skips all
// that.
TEST_F(SoundManagerTest, MusicChangeFadesOutSwitchesAndFadesIn) {
  AudioClip m1 = tone("m1", 5), m2 = tone("m2", 5);
  SoundExtensionMethod::PlayBGM(m1);
  EXPECT_EQ(bgm()->Clip(), m1);
  EXPECT_TRUE(bgm()->IsPlaying());
  EXPECT_FLOAT_EQ(bgm()->Volume, 0.7f) << "the first music starts at full music volume";
  EXPECT_FLOAT_EQ(played("m1").volume, 0.7f);
  h.stepFrames(10);

  sm->PlayBGM(m2);
  const double asked = world().time.time;
  // Seven of the fade's fifteen frames leave the volume near half of 0.7. One frame moves it by
  // 0.7 / 15, about 0.047, so the tolerance of 0.06 forgives being one step off.
  h.stepFrames(7);  // about halfway out
  EXPECT_EQ(bgm()->Clip(), m1);
  EXPECT_NEAR(bgm()->Volume, 0.35f, 0.06f);
  ASSERT_TRUE(h.stepUntil([&] { return bgm()->Clip() == m2; }, 30));
  // The switch is seen on a whole frame, so half a second is allowed to be off by one and a half
  // frames.
  EXPECT_NEAR(world().time.time - asked, 0.5, 1.5 / 30);
  EXPECT_EQ(played("m1").end, PlayRecord::End::Stopped);
  EXPECT_NEAR(played("m2").volume, 0.0f, 0.05f) << "switched at silence";
  h.stepFrames(7);
  EXPECT_NEAR(bgm()->Volume, 0.35f, 0.06f);
  // With the seven frames before, this makes about 22, more than the fifteen the fade needs, so
  // the volume must sit at its goal and not overshoot.
  h.stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(bgm()->Volume, 0.7f);
  EXPECT_TRUE(bgm()->IsPlaying());
  EXPECT_FLOAT_EQ(bgm()->Aud->volume(), 0.7f);
}

TEST_F(SoundManagerTest, StopBgmFadesToSilenceThenNewMusicFadesInFromIt) {
  AudioClip m1 = tone("m1", 5), m2 = tone("m2", 5);
  sm->PlayBGM(m1);
  h.stepFrames(2);
  // The fade lowers the volume within this call, so the value to hold during the stopped time has
  // to be read after it, not assumed to be 0.7.
  sm->StopBGM();
  const float started = bgm()->Volume;  // the first step is taken at once
  EXPECT_LT(started, 0.7f);
  world().time.timeScale = 0;
  h.stepFrames(30);
  EXPECT_FLOAT_EQ(bgm()->Volume, started) << "fades run on scaled time";
  world().time.timeScale = 1;
  // Slightly longer than the half-second fade, so the volume must have reached exactly 0.
  h.stepSeconds(0.6f);
  EXPECT_EQ(bgm()->Volume, 0.0f);
  EXPECT_TRUE(bgm()->IsPlaying()) << "playback goes on silently";

  // The source still plays m1, but at volume 0, so the new clip is put in within the call and only
  // the fade-in half runs.
  sm->PlayBGM(m2);
  EXPECT_EQ(bgm()->Clip(), m2) << "nothing to fade out";
  h.stepFrames(7);
  EXPECT_NEAR(bgm()->Volume, 0.35f, 0.06f);
  h.stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(bgm()->Volume, 0.7f);
}

// Each pair of calls is checked against the other kind: pausing sounds leaves the music running,
// and resuming sounds does not wake the paused music.
TEST_F(SoundManagerTest, PauseAndResumeOfMusicAreSeparateFromSounds) {
  sm->PlayBGM(tone("m", 5));
  int s = sm->PlaySound(longClip, 1, false, 0, "");
  h.stepFrames(3);
  sm->PauseAllSounds();
  EXPECT_TRUE(bgm()->IsPlaying());
  sm->PauseBGM();
  EXPECT_TRUE(bgm()->IsPause);
  EXPECT_FALSE(bgm()->IsPlaying());
  sm->ResumeAllSounds();
  EXPECT_TRUE(freeSource(s)->IsPlaying());
  EXPECT_FALSE(bgm()->IsPlaying());
  sm->ResumeBGM();
  EXPECT_TRUE(bgm()->IsPlaying());
}

TEST_F(SoundManagerTest, StoppingSounds) {
  int one = sm->PlaySound(longClip, 1, false, 0, "");
  int two = sm->PlaySound(longClip, 1, true, 0, "");
  int onTrack = sm->PlaySound(longClip, 1, false, 0, "T");
  sm->AppendSound(longClip, 1, false, 0, "T");
  sm->PlayBGM(tone("m", 5));
  plat::ObjectRef oneObj = &freeSource(one)->object();

  // None of these may stop anything: the first belongs to a track, -1 is what a refused request
  // returns, and 999 was not handed out. Stopping by index reaches free sounds only.
  for (int index : {onTrack, -1, 999}) sm->StopSoundByIndex(index);
  EXPECT_EQ(sm->audioList.size(), 2u);
  EXPECT_EQ(sm->GetTrackByNameOrNull("T")->AudioCount(), 2);
  // The source leaves the list within the call, while its object is checked as gone one frame
  // later.
  sm->StopSoundByIndex(one);
  EXPECT_EQ(freeSource(one), nullptr);
  h.stepFrames(1);
  EXPECT_FALSE(oneObj);
  sm->StopSoundByIndex(one);  // already gone: nothing

  sm->StopAllSounds();
  EXPECT_TRUE(sm->audioList.empty());
  ASSERT_NE(sm->GetTrackByNameOrNull("T"), nullptr) << "emptied, kept until housekeeping";
  EXPECT_EQ(sm->GetTrackByNameOrNull("T")->AudioCount(), 0);
  EXPECT_EQ(played("long").end, PlayRecord::End::Stopped);
  EXPECT_TRUE(bgm()->IsPlaying()) << "music is not touched";
  (void)two;

  // Queued on the emptied track in the same frame: it still plays.
  sm->AppendSound(a, 1, false, 0, "T");
  EXPECT_TRUE(sm->GetTrackByNameOrNull("T")->audios[0]->IsPlaying());
  // The track was empty when a was queued, and housekeeping runs in this frame. Finding it filled
  // again, it must keep the track and let a play on.
  h.stepFrames(1);
  EXPECT_EQ(played("a").end, PlayRecord::End::Playing);
  sm->StopAllSounds();
  // Two frames because the clearing takes two steps, the stopped sources first and the emptied
  // track after them.
  h.stepFrames(2);
  EXPECT_EQ(sm->GetTrackByNameOrNull("T"), nullptr);
  EXPECT_EQ(sm->object().childCount(), 1u) << "only the music source is left";
}

TEST_F(SoundManagerTest, ClipsOfNoneAndUndecodableFilesFinishAtOnceAndAreCleanedUp) {
  // The process number in the name keeps test runs at the same time from sharing or deleting each
  // other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("bramble-audio-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // The text begins with the Ogg page signature, so the file looks like Ogg at its start and
    // fails only when it is decoded.
    std::ofstream(dir / "corrupt.ogg", std::ios::binary) << "OggS this is not a vorbis stream";
  }
  // A failed load still gives a clip that can be handed to the manager. The file is deleted right
  // after, so nothing below can depend on it.
  AudioClip corrupt = plat::AudioClip::load(dir / "corrupt.ogg", "Sound/Sfx/corrupt");
  std::filesystem::remove_all(dir);
  EXPECT_EQ(h.log().errorCount(), 1u);
  EXPECT_TRUE(h.log().contains("Sound/Sfx/corrupt"));

  int none = sm->PlaySound(nullptr, 1, false, 0, "");
  int bad = sm->PlaySound(corrupt, 1, false, 0, "");
  // The broken clip is put in front of a good one to show that it does not block the queue: one
  // frame later a is at the front and playing.
  sm->AppendSound(corrupt, 1, false, 0, "T");
  sm->AppendSound(a, 1, false, 0, "T");
  EXPECT_FALSE(freeSource(none)->IsPlaying());
  EXPECT_FALSE(freeSource(bad)->IsPlaying());
  h.stepFrames(1);
  EXPECT_EQ(freeSource(none), nullptr);
  EXPECT_EQ(freeSource(bad), nullptr);
  EXPECT_TRUE(sm->GetTrackByNameOrNull("T")->audios[0]->IsPlaying()) << "the track moved on to a";
  // What remains under the manager is the music source and a, which still has part of its three
  // frames left.
  h.stepFrames(1);
  EXPECT_EQ(sm->object().childCount(), 2u);
}

// Guards the choice of overload as well as the defaults. In C++ a string literal converts to bool
// in preference to std::string, so without an overload of its own "P1" would silently turn into
// loop = true.
TEST_F(SoundManagerTest, ShortFormsForwardWithTheirDefaults) {
  struct Case {
    const char* what;
    std::function<int()> call;
    float multiplier;
    bool loop;
    float start;
    std::string track;
    bool append;
  } cases[] = {
      {"clip", [&] { return SoundExtensionMethod::PlaySound(longClip); }, 1, false, 0, "", false},
      {"multiplier", [&] { return SoundExtensionMethod::PlaySound(longClip, 0.5f); }, 0.5f, false, 0, "", false},
      {"track literal", [&] { return SoundExtensionMethod::PlaySound(longClip, "P1"); }, 1, false, 0, "P1", false},
      {"track string", [&] { return SoundExtensionMethod::PlaySound(longClip, std::string("P2")); }, 1, false, 0, "P2", false},
      {"loop", [&] { return SoundExtensionMethod::PlaySound(longClip, true); }, 1, true, 0, "", false},
      {"multiplier, track", [&] { return SoundExtensionMethod::PlaySound(longClip, 0.5f, "P3"); }, 0.5f, false, 0, "P3", false},
      {"multiplier, loop", [&] { return SoundExtensionMethod::PlaySound(longClip, 0.5f, true); }, 0.5f, true, 0, "", false},
      {"all", [&] { return SoundExtensionMethod::PlaySound(longClip, 0.5f, true, 1.5f, "P4"); }, 0.5f, true, 1.5f, "P4", false},
      {"append clip", [&] { return SoundExtensionMethod::AppendSound(longClip); }, 1, false, 0, "", true},
      {"append multiplier", [&] { return SoundExtensionMethod::AppendSound(longClip, 0.5f); }, 0.5f, false, 0, "", true},
      {"append track", [&] { return SoundExtensionMethod::AppendSound(longClip, "A1"); }, 1, false, 0, "A1", true},
      {"append loop", [&] { return SoundExtensionMethod::AppendSound(longClip, true); }, 1, true, 0, "", true},
      {"append multiplier, track", [&] { return SoundExtensionMethod::AppendSound(longClip, 0.5f, std::string("A3")); }, 0.5f, false, 0, "A3", true},
      {"append multiplier, loop", [&] { return SoundExtensionMethod::AppendSound(longClip, 0.5f, true); }, 0.5f, true, 0, "", true},
      {"append all", [&] { return SoundExtensionMethod::AppendSound(longClip, 0.5f, false, 0.5f, "A4"); }, 0.5f, false, 0.5f, "A4", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each row needs an empty manager: an append behind the previous row's sound would wait in the
    // queue and fail the check that it plays.
    sm->StopAllSounds();
    h.stepFrames(1);
    int index = k.call();
    CustomAudioSource* s = nullptr;
    if (k.append || !k.track.empty()) {
      EXPECT_TRUE(sm->audioList.empty());
      AudioTrack* t = nullptr;
      // Emptied tracks from earlier rows may still be in the map, so the one holding a sound is
      // picked. Its name is not used here but compared below through the source's TrackName.
      for (auto& [name, track] : sm->audioTracks)
        if (track.AudioCount() > 0) t = &track;
      ASSERT_NE(t, nullptr);
      s = t->audios[0].get();
    } else {
      s = freeSource(index);
    }
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Index, index);
    EXPECT_FLOAT_EQ(s->volumeMultiplier, k.multiplier);
    EXPECT_EQ(s->Loop(), k.loop);
    // Read before any frame is stepped, so the position is still the requested start, such as 1.5
    // s into the two-second clip.
    EXPECT_NEAR(s->Time(), k.start, 1e-3);
    EXPECT_EQ(s->TrackName, k.track);
    EXPECT_TRUE(s->IsPlaying());
  }
}

TEST_F(SoundManagerTest, ANewWorldGetsANewManager) {
  // The fixture's manager belongs to the first world and has to go before the second one is made,
  // or Instance() would hand it out again.
  SoundManager::ResetForTests();
  testkit::Headless other;
  // Asking whether a manager exists must not create one; only the Instance() call after it does.
  EXPECT_FALSE(SoundManager::IsExist());
  SoundManager* again = SoundManager::Instance();
  EXPECT_EQ(&again->world(), &other.world());
  EXPECT_EQ(again->bgmAud->Index, 0);
  // Done by hand because other is destroyed at the end of this body, before the fixture's
  // destructor makes its own reset.
  SoundManager::ResetForTests();
}

}  // namespace

// --- the mix a parent hears

namespace {

// Plays like any other clip but adds nothing to the mix, so its effect on the other sounds can be
// heard alone.
AudioClip silent(const std::string& name, float seconds) {
  return plat::AudioClip::fromSamples(name, 48000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 48000), 0));
}

// The next frames a device would play.
std::vector<float> hear(plat::AudioSystem& audio, int frames) {
  // Two floats per frame, left and right in turn: index 0 is the first frame's left sample, and
  // size() - 2 the last frame's.
  std::vector<float> out(2 * static_cast<std::size_t>(frames));
  audio.mixer().mix(out.data(), frames);
  return out;
}

}  // namespace

TEST_F(SoundManagerTest, TheSameEffectTwiceAtOnceIsNotTwiceAsLoudAndARunOfItVaries) {
  AudioClip drop = tone("Sound/Sfx/drop", 0.1f);
  sm->PlaySound(drop, 1, false, 0, "");
  // The level of one undisturbed play, against which the pair and the run below are measured.
  const float single = hear(audio, 1)[0];
  ASSERT_GT(single, 0.0f);
  h.stepSeconds(1);

  sm->PlaySound(drop, 1, false, 0, "");
  sm->PlaySound(drop, 1, false, 0, "");
  const float pair = hear(audio, 1)[0];
  EXPECT_GT(pair, single);
  EXPECT_LT(pair, 1.5f * single) << "the second of a pair plays quieter";
  h.stepSeconds(2);

  // A drop every 0.3 s, as in a busy stage: the pitch moves about and the level comes down.
  std::set<float> pitches;
  float last = 0;
  // The drop lasts 0.1 s and the plays are 0.3 s apart, so they do not overlap. A lower level at
  // the end therefore comes from the repetition itself, not from sounds sharing the mix.
  for (int i = 0; i < 12; ++i) {
    const int index = sm->PlaySound(drop, 1, false, 0, "");
    pitches.insert(freeSource(index)->Aud->pitch());
    last = hear(audio, 1)[0];
    h.stepSeconds(0.3f);
  }
  EXPECT_GE(pitches.size(), 4u);
  EXPECT_LT(last, single);
  EXPECT_GT(last, 0.5f * single) << "turned down, still heard";

  // Looping sounds and voices are left as they are.
  const int loop = sm->PlaySound(drop, 1, true, 0, "");
  // Asked right after the run that turned the single plays down, so exactly 1 shows that the loop
  // is left out of that treatment.
  EXPECT_EQ(freeSource(loop)->Aud->pitch(), 1.0f);
  EXPECT_EQ(freeSource(loop)->Aud->gain(), 1.0f);
}

TEST_F(SoundManagerTest, MusicDucksUnderAVoiceAndAnInterruptedLineDiesAway) {
  sm->PlayBGM(tone("Sound/Music/tune", 30));
  h.stepSeconds(1);
  // Mixes a full second and throws it away, so that the level is steady before it is measured.
  hear(audio, 48000);
  const float music = hear(audio, 1)[0];
  ASSERT_GT(music, 0.0f);

  // A silent line, so what is heard is the music alone.
  sm->PlaySound(silent("Sound/Voice/Test/ko/quiet", 5), 1, false, 0, "voice");
  hear(audio, 48000);
  EXPECT_NEAR(hear(audio, 1)[0], music * plat::Mixer::kDuckGain, 0.05f * music);

  // A line cut short by the next one fades instead of clicking off.
  sm->PlayBGM(silent("Sound/Music/none", 30));
  // Two seconds cover the fade-out of the tune and the fade-in of the silent clip, which leaves
  // the voice as the one thing to hear.
  h.stepSeconds(2);
  sm->PlaySound(tone("Sound/Voice/Test/ko/one", 5), 1, false, 0, "voice");
  h.stepFrames(1);
  const float talking = hear(audio, 1)[0];
  ASSERT_GT(talking, 0.0f);
  // The same track name makes this line replace the one speaking. The play record says stopped at
  // once, while the mixer still sounds out a short tail.
  sm->PlaySound(silent("Sound/Voice/Test/ko/two", 5), 1, false, 0, "voice");
  EXPECT_EQ(played("Sound/Voice/Test/ko/one").end, PlayRecord::End::Stopped) << "stopped at once";
  // 4800 frames are a tenth of a second: the first sample must still be loud, the last frame
  // exactly silent.
  auto out = hear(audio, 4800);
  EXPECT_GT(out[0], 0.5f * talking) << "not cut off";
  EXPECT_EQ(out[out.size() - 2], 0.0f) << "gone a tenth of a second later";
}
