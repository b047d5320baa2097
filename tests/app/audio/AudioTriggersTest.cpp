/*
 * Checks the components that start sounds: activators played by code, pickers that choose a clip,
 * the controller that finds activators by key, and triggers tied to an object's lifetime or to
 * animation frames. The tests work on a real world and audio system and judge mostly by the play
 * records, counted by clip name. Since the sound manager is a singleton, the fixture resets it
 * around each test. Objects that need their settings before they wake are built inactive, filled
 * in and then activated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioClipActivator.h"
#include "app/audio/AudioClipPicker.h"
#include "app/audio/AudioController.h"
#include "app/audio/AudioTriggerTypes.h"
#include "app/audio/AudioTriggers.h"
#include "app/audio/SoundManager.h"
#include "app/core/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/clip/ClipController.h"
#include "platform/clip/FrameClip.h"
#include "platform/clip/ClipTypes.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/TypeRegistry.h"
#include "tests/testkit/app/ShellTest.h"

using namespace Nuvra::Module::Core;

namespace {

// Makes a mono clip of constant samples at 48000 a second. Adding 0.5 before the cast rounds to
// the nearest frame count, so 0.1 seconds gives 4800 frames rather than one fewer through float
// error.
std::shared_ptr<plat::AudioClip> toneClip(const std::string& name, float seconds) {
  auto frames = static_cast<std::size_t>(seconds * 48000 + 0.5f);
  return plat::AudioClip::fromSamples(name, 48000, 1, std::vector<std::int16_t>(frames, 1000));
}
// The clip keeps the bare name, which is what play counts are looked up by; only the asset's path
// carries the Sound/ prefix.
AudioClipAsset asset(const std::string& name, float seconds = 0.1f) { return {toneClip(name, seconds), "Sound/" + name}; }

class AudioTriggersTest : public testkit::ShellTest {
 protected:
  // Runs after the members below are initialised, and before any test body builds a scene from
  // text.
  AudioTriggersTest() { RegisterAudioTriggerTypes(plat::types()); }
  // A destructor's body runs before the members go, so the sound manager is reset while the audio
  // system still exists.
  ~AudioTriggersTest() override { SoundManager::ResetForTests(); }

  // Exists only for its initialiser. Members are set up in declaration order, so the old singleton
  // is dropped first, then the audio system is made, and only then is a new manager asked for.
  // Moving these lines would break that order.
  bool fresh_ = (SoundManager::ResetForTests(), true);
  plat::AudioSystem audio{world()};
  SoundManager* sm = SoundManager::Instance();

  std::size_t plays(const std::string& clip) const { return audio.playCount(clip); }
  bool playing(const std::string& clip) const {
    const plat::PlayRecord* r = audio.lastPlay(clip);
    return r && r->end == plat::PlayRecord::End::Playing;
  }
  template <class T>
  T* make(const std::string& name, plat::SceneObject* parent = nullptr) {
    // The component belongs to its object in the world, so tests use the pointer without deleting
    // it.
    return world().createObject(name, parent)->add<T>();
  }
  static void setLanguage(ELanguage lang) { GameManager::Instance()->SetLanguage(lang); }
};

// Two calls in the same frame and one a frame later cover both a track just taken and one already
// running; the flag must hold the sound back in each case.
TEST_F(AudioTriggersTest, SameTrackIsSkippedWhileBusyAndPlaysAgainOnceTheTrackIsGone) {
  auto* guarded = make<AudioClipActivator>("guarded");
  guarded->clip = asset("a");
  guarded->clipData.trackName = "T";
  guarded->clipData.dontPlaySameTrack = true;

  guarded->PlayClip();
  guarded->PlayClip();
  h.stepFrames(1);
  guarded->PlayClip();
  EXPECT_EQ(plays("a"), 1u) << "the track still holds the first sound";

  // The track disappears some frames after its sound ends, so the test waits for that instead of
  // assuming a number of frames.
  ASSERT_TRUE(h.stepUntil([&] { return sm->GetTrackByNameOrNull("T") == nullptr; }, 30));
  guarded->PlayClip();
  EXPECT_EQ(plays("a"), 2u);

  // Without the flag a busy track is simply replaced.
  auto* plain = make<AudioClipActivator>("plain");
  plain->clip = asset("b");
  plain->clipData.trackName = "T";
  plain->PlayClip();
  plain->PlayClip();
  EXPECT_EQ(plays("b"), 2u);
}

// Playing a loop twice starts two sounds, but the activator keeps the index of the second only.
// StopClip therefore ends that one and leaves the first running.
TEST_F(AudioTriggersTest, LoopingSoundRemembersOnlyItsLatestIndex) {
  auto* loop = make<AudioClipActivator>("loop");
  loop->clip = asset("hum", 0.5f);
  loop->clipData.loop = true;
  loop->clipData.volume = 0.5f;
  EXPECT_EQ(loop->loopSoundClipIndex, -1);

  loop->PlayClip();
  const int first = loop->loopSoundClipIndex;
  loop->PlayClip();
  const int second = loop->loopSoundClipIndex;
  EXPECT_GE(first, 0);
  EXPECT_NE(first, second);
  ASSERT_EQ(plays("hum"), 2u);
  EXPECT_TRUE(audio.plays().back().loop);
  // The recorded volume is the activator's own multiplied by the manager's sound volume.
  EXPECT_FLOAT_EQ(audio.plays().back().volume, 0.5f * sm->SoundVolume());

  loop->StopClip();
  // Gives the stop some frames to take effect before the records are counted.
  h.stepFrames(20);
  EXPECT_EQ(loop->loopSoundClipIndex, -1);
  int stillPlaying = 0;
  for (const auto& r : audio.plays())
    if (r.clip == "hum" && r.end == plat::PlayRecord::End::Playing) ++stillPlaying;
  EXPECT_EQ(stillPlaying, 1) << "the first loop keeps playing";
  // Taken before the second StopClip so that the comparison shows it changed nothing.
  std::size_t sounds = sm->audioList.size();
  loop->StopClip();  // nothing remembered: nothing happens
  EXPECT_EQ(sm->audioList.size(), sounds);

  // A one-shot never touches the remembered index.
  auto* once = make<AudioClipActivator>("once");
  once->clip = asset("ding");
  once->PlayClip();
  EXPECT_EQ(once->loopSoundClipIndex, -1);
}

// Music is checked on the manager's bgmAud rather than on a named track, while the voice part
// checks that appending waits its turn.
TEST_F(AudioTriggersTest, MusicActivatorPlaysTheMusicAndAppendQueuesOnTheTrack) {
  auto* music = make<AudioClipActivator>("bgm");
  music->clip = asset("tune", 1.0f);
  music->clipData.type = EAudioClipType::Music;
  music->PlayClip();
  h.stepFrames(2);
  EXPECT_EQ(sm->bgmAud->Clip().get(), music->clip.get());

  auto* voice = make<AudioClipActivator>("voice");
  voice->clip = asset("v1");
  voice->clipData.trackName = "Voice";
  voice->PlayClip();
  // The same activator gets a new clip, so both sounds use the Voice track.
  voice->clip = asset("v2");
  voice->AppendClip();
  AudioTrack* track = sm->GetTrackByNameOrNull("Voice");
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->AudioCount(), 2);
  // No frame has passed since v1 started, so v2 can only be waiting. It must start by itself once
  // v1 is done.
  EXPECT_EQ(plays("v2"), 0u) << "queued behind the first";
  ASSERT_TRUE(h.stepUntil([&] { return plays("v2") == 1; }, 30));
}

// Each list holds a single clip, so a random choice has one possible result and only the language
// rule is tested. The picker component and the plain bundle must agree in each case.
TEST_F(AudioTriggersTest, PickersChooseByLanguageAndFallBackToKorean) {
  struct Case {
    ELanguage language;
    bool englishClips;
    const char* expected;
  };
  // English uses the English clips when there are some and the Korean ones otherwise; Korean
  // ignores the English clips even when they exist.
  const Case cases[] = {
      {ELanguage::English, true, "en"},
      {ELanguage::English, false, "ko"},
      {ELanguage::Korean, true, "ko"},
  };
  for (const Case& c : cases) {
    setLanguage(c.language);
    auto* picker = make<PickAudioClipRandomByLanguage>("picker");
    picker->korClips = {asset("ko")};
    if (c.englishClips) picker->engClips = {asset("en")};
    AudioBundle bundle;
    bundle.defaultClips = picker->korClips;
    bundle.engClips = picker->engClips;
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(picker->GetAudioClip()->name(), c.expected);
    EXPECT_EQ(bundle.GetAudioClip()->name(), c.expected);
  }

  // An activator with a picker plays what the picker chose, not its own clip.
  auto* activator = world().createObject("keyed")->add<AudioClipActivator>();
  auto* random = activator->object().add<PickAudioClipRandom>();
  random->clips = {asset("r1"), asset("r2")};
  activator->clip = asset("fixed");
  activator->clipPicker = random;
  // The split between r1 and r2 is random, so only their sum is checked: ten calls, ten plays,
  // none of the fixed clip.
  for (int i = 0; i < 10; ++i) activator->PlayClip();
  EXPECT_EQ(plays("fixed"), 0u);
  EXPECT_EQ(plays("r1") + plays("r2"), 10u);
}

// With no clips to choose from, the picker must return null and leave its name in the log; an
// empty bundle must also be playable without throwing.
TEST_F(AudioTriggersTest, EmptyPickerLogsAndPlaysNothingInsteadOfFailing) {
  auto* picker = make<PickAudioClipRandom>("empty");
  AudioClip clip;
  EXPECT_NO_THROW(clip = picker->GetAudioClip());
  EXPECT_EQ(clip, nullptr);
  EXPECT_TRUE(h.log().contains("PickAudioClipRandom"));
  AudioBundle bundle;
  EXPECT_NO_THROW(bundle.Play());
}

TEST_F(AudioTriggersTest, ControllerFindsActiveActivatorsOnceInHierarchyOrder) {
  // The root stays inactive until the controller is added, so when it wakes the activators are
  // already in place to be collected.
  plat::SceneObject* root = world().createInactiveObject("Sounds");
  auto* own = root->add<AudioClipActivator>();
  own->activatorKey = "title";
  own->clip = asset("title");
  plat::SceneObject* a = world().createObject("A", root);
  auto* first = a->add<AudioClipActivator>();
  first->activatorKey = "correct";
  first->clip = asset("correct1");
  plat::SceneObject* hidden = world().createObject("Hidden", root);
  hidden->setActive(false);
  hidden->add<AudioClipActivator>()->activatorKey = "hidden";
  auto* second = world().createObject("B", root)->add<AudioClipActivator>();
  second->activatorKey = "correct";
  auto* controller = root->add<AudioController>();
  root->setActive(true);

  ASSERT_EQ(AudioController::Instance(), controller);
  // Four activators exist, but the hidden one is left out. The order is the root's own, then A,
  // then B.
  ASSERT_EQ(controller->audioClips.size(), 3u);
  EXPECT_EQ(controller->audioClips[0].get(), own);
  EXPECT_EQ(controller->audioClips[1].get(), first);
  EXPECT_EQ(controller->audioClips[2].get(), second);
  EXPECT_EQ(controller->GetClipByKey("correct"), first) << "the first with the key";
  EXPECT_EQ(controller->GetClipByKey("hidden"), nullptr) << "inactive when collected";
  hidden->setActive(true);
  EXPECT_EQ(controller->GetClipByKey("hidden"), nullptr) << "collected once";

  controller->PlayClipByKey("correct");
  EXPECT_EQ(plays("correct1"), 1u);
  // An unknown key must be harmless for both playing and stopping, and must show up in the log.
  EXPECT_NO_THROW(controller->PlayClipByKey("nope"));
  EXPECT_NO_THROW(controller->StopClipByKey("nope"));
  EXPECT_TRUE(h.log().contains("nope"));

  // A second controller in the scene takes its object down with it.
  plat::SceneObject* dup = world().createObject("Dup");
  dup->add<AudioController>();
  // After a frame the first controller must still be the instance.
  h.stepFrames(1);
  EXPECT_EQ(AudioController::Instance(), controller);
}

// Runs the same four flag combinations through four kinds of trigger, which must all behave alike.
// Waking happens once, enabling each time: with both flags on, creation gives 2 plays and
// switching off and on again adds 1, making 3.
TEST_F(AudioTriggersTest, LifetimeTriggersPlayAtCreationAndAtEveryEnabling) {
  struct Case {
    bool onAwake, onEnable;
    std::size_t afterCreation, afterReenable;
  };
  const Case cases[] = {{true, false, 1, 1}, {false, true, 1, 2}, {true, true, 2, 3}, {false, false, 0, 0}};
  int n = 0;
  for (const Case& c : cases) {
    // Play counts add up over the whole test, so each case needs clip names of its own, such as
    // plain0 and plain1.
    const std::string tag = std::to_string(n++);
    SCOPED_TRACE(tag);
    // Created inactive so that clips and flags are set before the object wakes; otherwise the
    // first activation would miss them.
    plat::SceneObject* o = world().createInactiveObject("o" + tag);
    auto* plain = o->add<PlayAudClip>();
    plain->clip = asset("plain" + tag);
    plain->playOnAwake = c.onAwake;
    plain->playOnEnable = c.onEnable;
    auto* obsolete = o->add<PlayAudClip_Obsolete>();
    obsolete->clip = asset("obsolete" + tag);
    obsolete->playOnAwake = c.onAwake;
    obsolete->playOnEnable = c.onEnable;
    auto* lifetime = o->add<PlayAudClipOnLifetime>();
    lifetime->clip = asset("lifetime" + tag);
    lifetime->playOnAwake = c.onAwake;
    lifetime->playOnEnalbe = c.onEnable;
    auto* bundle = o->add<AudioBundleComponent_Obsolete>();
    bundle->audBundle.defaultClips = {asset("bundle" + tag)};
    bundle->playOnAwake = c.onAwake;
    bundle->playOnEnable = c.onEnable;

    o->setActive(true);
    for (const char* kind : {"plain", "obsolete", "lifetime", "bundle"}) EXPECT_EQ(plays(kind + tag), c.afterCreation) << kind;
    o->setActive(false);
    o->setActive(true);
    for (const char* kind : {"plain", "obsolete", "lifetime", "bundle"}) EXPECT_EQ(plays(kind + tag), c.afterReenable) << kind;
  }
}

// Adds an animated object to the audio fixture, for triggers that fire on a given frame.
class FrameTriggerTest : public AudioTriggersTest {
 protected:
  // A looping clip of three frames at 30 frames a second: one frame per world frame.
  plat::SceneObject* clipObject(const std::string& name) {
    // Handed back inactive, so a test can add its triggers before the clip starts to run.
    plat::SceneObject* o = world().createInactiveObject(name);
    auto clip = std::make_shared<plat::ClipAsset>();
    for (int i = 0; i < 3; ++i)
      clip->frames.push_back({std::make_shared<plat::Picture>(1, 1, std::vector<std::uint8_t>{1, 2, 3, 255}), "f"});
    clip->frameRate = 30;
    clip->loop = true;
    o->add<plat::FrameClip>()->setClip(plat::Asset<plat::ClipAsset>(clip, "clip"));
    o->add<plat::ClipController>();
    return o;
  }
};

TEST_F(FrameTriggerTest, FrameTriggersFireEachTimeTheLoopingClipReachesTheirFrame) {
  plat::SceneObject* o = clipObject("walker");
  // The frame is left at its default; the four plays expected below match frame 1.
  auto* onFrame = o->add<PlayClipOnFrame>();
  onFrame->audClip = asset("step");
  onFrame->volume = 0.5f;
  auto* obsolete = o->add<PlayAudOnFrame_Obsolete>();
  obsolete->audClip = asset("old");
  obsolete->frame = 0;
  auto* keyed = o->add<PlayAudClipOnFrame>();
  keyed->clip = asset("keyed");
  keyed->frame = 2;
  o->setActive(true);

  // Subscribed when play begins, before the clip's first step: frames
  // 1 2 0 1 2 0 1 2 0 1 over ten world frames.
  h.stepFrames(10);
  // In that sequence frame 1 comes up four times, frames 0 and 2 three times each.
  EXPECT_EQ(plays("step"), 4u);
  EXPECT_EQ(plays("old"), 3u) << "frame 0 comes back on every loop";
  EXPECT_EQ(plays("keyed"), 3u);
  EXPECT_FLOAT_EQ(audio.lastPlay("step")->volume, 0.5f * sm->SoundVolume());

  world().destroy(onFrame);
  // The next six frames are 2 0 1 2 0 1. Frame 2 comes up twice, taking keyed from 3 to 5, while
  // step stays at 4 though frame 1 came up twice too.
  h.stepFrames(6);
  EXPECT_EQ(plays("step"), 4u) << "unsubscribed when destroyed";
  EXPECT_EQ(plays("keyed"), 5u);
}

// Loads a scene from text to check that type names, field names and the nested clipData all reach
// the components.
TEST_F(AudioTriggersTest, SceneFilesNameTheActivatorsAndTheirPlayData) {
  plat::registerClipTypes(plat::types());
  const char* text = R"({
    "objects": [{
      "name": "Sounds",
      "components": [{ "type": "AudioController" }],
      "children": [{
        "name": "Hello",
        "components": [
          { "type": "PlayAudClipOnLifetime", "fields": {
              "activatorKey": "hello", "clipPicker": "Sounds/Hello", "playOnAwake": false,
              "clipData": { "type": "Sound", "volume": 0.25, "trackName": "Voice", "loop": false, "dontPlaySameTrack": true } } },
          { "type": "PickAudioClipRandomByLanguage", "fields": { "korClips": [], "engClips": [] } }
        ]
      }]
    }]
  })";
  plat::SceneDesc desc = plat::parseSceneText(text, "sounds.scene.json");
  // Building and activating are separate steps, so the controller wakes only when the whole tree
  // and its fields are ready, and can find the activator in the child.
  std::vector<plat::SceneObject*> roots = plat::buildInactive(world(), desc);
  plat::activateBuilt(desc, roots);
  AudioController* controller = AudioController::Instance();
  ASSERT_NE(controller, nullptr);
  AudioClipActivator* hello = controller->GetClipByKey("hello");
  ASSERT_NE(hello, nullptr);
  EXPECT_FLOAT_EQ(hello->clipData.volume, 0.25f);
  EXPECT_EQ(hello->clipData.trackName, "Voice");
  EXPECT_TRUE(hello->clipData.dontPlaySameTrack);
  // The file gives clipPicker as an object path; it must resolve to the picker component on that
  // object, here the activator's own.
  EXPECT_NE(dynamic_cast<PickAudioClipRandomByLanguage*>(hello->clipPicker.get()), nullptr);

  // Loud is not a known audio type, so the mistake must already surface while the text is parsed,
  // before any object is built.
  EXPECT_THROW(plat::parseSceneText(R"({"objects": [{"name": "x", "components": [
                   {"type": "AudioClipActivator", "fields": {"clipData": {"type": "Loud"}}}]}]})",
                                    "bad.scene.json"),
               plat::SceneError);
}

}  // namespace
