/*
 * Tests frame clips, their player, skeletal figures and the loading of both kinds from JSON files.
 * Most player tests build a clip in memory, step the world and compare the events as an ordered
 * list of strings, so a missing, extra or swapped event fails. Pictures are compared by pointer,
 * which shows exactly which frame the sprite holds. Tests that load files set the resource root
 * first, and reset the resources and delete the directory at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clip/ClipAsset.h"
#include "platform/clip/ClipController.h"
#include "platform/clip/FrameClip.h"
#include "platform/clip/SkeletalFigure.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Resources.h"
#include "tests/testkit/Headless.h"

using namespace plat;

namespace {

Asset<Picture> picture(const std::string& name) {
  // Two by two pixels at four bytes each make the 16 bytes.
  return Asset<Picture>(std::make_shared<Picture>(2, 2, std::vector<std::uint8_t>(16, 255)), name);
}

Asset<ClipAsset> makeClip(int frames, float fps, bool loop = true) {
  auto c = std::make_shared<ClipAsset>();
  // Each frame gets a picture object of its own, so comparing pointers tells the frames apart.
  for (int i = 0; i < frames; ++i) c->frames.push_back(picture("f" + std::to_string(i)));
  c->frameRate = fps;
  c->loop = loop;
  return Asset<ClipAsset>(c, "clip");
}

using Log = std::vector<std::string>;

class ClipTest : public testkit::HeadlessTest {
 protected:
  Log log;

  // Builds the object inactive so that clip, autoPlay and handlers are in place before activation
  // can start playback. Otherwise an early event could be missed, or the player could start
  // despite autoPlay being false.
  ClipController* makePlayer(Asset<ClipAsset> asset, bool autoPlay = true, SceneObject** out = nullptr) {
    SceneObject* o = world().createInactiveObject("clip");
    o->add<FrameClip>()->setClip(std::move(asset));
    auto* p = o->add<ClipController>();
    p->autoPlay = autoPlay;
    p->frameChanged.add([this](int f) { log.push_back("f" + std::to_string(f)); });
    p->rewound.add([this] { log.push_back("rewound"); });
    p->stopped.add([this] { log.push_back("stopped"); });
    o->setActive(true);
    if (out) *out = o;
    return p;
  }
  // Returns the events since the last call and leaves the log empty, so each check sees just its
  // own stretch.
  Log take() { return std::exchange(log, {}); }
};

// Frames of 1/30 s; a clip at 10 fps changes every third frame.
TEST_F(ClipTest, PlaybackFollowsLoopModeDirectionAndRate) {
  struct Case {
    const char* what;
    ClipLoopMode mode;
    ClipDirection dir;
    float rate;
    int frames;
    Log expected;
  } cases[] = {
      {"loop forward", ClipLoopMode::Loop, ClipDirection::Forward, 1, 12, {"f1", "f2", "rewound", "f0", "f1"}},
      {"once forward shows the last frame a full frame time", ClipLoopMode::Once, ClipDirection::Forward, 1, 15,
       {"f1", "f2", "stopped"}},
      {"loop backward from its own start", ClipLoopMode::Loop, ClipDirection::Backward, 1, 9,
       {"rewound", "f2", "f1", "f0", "rewound", "f2"}},
      {"twice the rate", ClipLoopMode::Loop, ClipDirection::Forward, 2, 9,
       {"f1", "f2", "rewound", "f0", "f1", "f2", "rewound", "f0"}},
      {"rate zero holds", ClipLoopMode::Loop, ClipDirection::Forward, 0, 12, {}},
  };
  // At 10 fps and normal rate, 12 frames are four changes: f1, f2, then rewound with f0, then f1.
  // At twice the rate, 9 frames are 0.3 s but count as 0.6 s, which makes six changes. The once
  // case stops at frame 9 and must stay silent for the other six.
  for (const auto& c : cases) {
    // Without autoPlay nothing moves until mode, direction and rate are set.
    auto* p = makePlayer(makeClip(3, 10), false);
    p->setLoopMode(c.mode);
    p->direction = c.dir;
    p->rateScale = c.rate;
    // Going backward, the clip has to start from its last frame. Passing true rewinds it there,
    // which is why rewound and f2 come before any step.
    p->play(c.dir == ClipDirection::Backward);
    h.stepFrames(c.frames);
    EXPECT_EQ(take(), c.expected) << c.what;
    // Removed at once, or this player would go on writing into the log of the next case.
    world().destroyImmediate(&p->object());
  }
}

TEST_F(ClipTest, StandsStillAtTimeScaleZeroAndCatchesUpOnLongFrames) {
  auto* p = makePlayer(makeClip(4, 10));
  world().time.timeScale = 0;
  h.stepFrames(30);
  EXPECT_EQ(take(), Log{});
  world().time.timeScale = 1;
  // 0.35 s at 10 fps covers three whole frame times; the remaining half is not enough for a fourth
  // change, so the clip does not rewind.
  world().step(0.35f);  // three and a half frame times: every frame in between is reported
  EXPECT_EQ(take(), (Log{"f1", "f2", "f3"}));
  EXPECT_EQ(p->currentFrame(), 3);
}

TEST_F(ClipTest, GoToFrameStopAndReplay) {
  auto* p = makePlayer(makeClip(5, 10, /*loop=*/false), false);
  EXPECT_EQ(p->loopMode(), ClipLoopMode::Once);  // taken from the clip
  // The last valid index is 4, so 9 becomes 4; further down, -3 becomes 0.
  p->gotoFrame(9);                                // clamped
  p->gotoFrame(4);                                // same frame: no event
  p->gotoFrame(-3);
  EXPECT_EQ(take(), (Log{"f4", "f0"}));
  EXPECT_FALSE(p->isPlaying());

  p->gotoAndPlay(3);
  // Six frames are two frame times: f4 comes after the first, and stopped after the second, once
  // f4 has had its full time.
  h.stepFrames(6);  // frame 4, then the end
  EXPECT_EQ(take(), (Log{"f3", "f4", "stopped"}));
  p->play();  // a finished once clip starts over
  EXPECT_EQ(take(), (Log{"rewound", "f0"}));
  // Raises f2 before stopped: the jump comes first, then the end of playback. The stop() after it
  // and nine more frames add nothing.
  p->gotoAndStop(2);
  p->stop();  // already stopped: no second event
  h.stepFrames(9);
  EXPECT_EQ(take(), (Log{"f2", "stopped"}));
}

TEST_F(ClipTest, TheSpriteShowsTheFrameTintAndSorting) {
  SceneObject* o = nullptr;
  Asset<ClipAsset> asset = makeClip(3, 10);
  auto* p = makePlayer(asset, true, &o);
  auto* clip = o->get<FrameClip>();
  Sprite* s = o->get<Sprite>();
  ASSERT_NE(s, nullptr);  // added by the clip
  EXPECT_EQ(s->picture().get(), asset->frames[0].get());
  h.stepFrames(3);
  EXPECT_EQ(s->picture().get(), asset->frames[1].get());
  // Tint and sorting order are set on the clip but reach the sprite at once, with no step in
  // between.
  clip->setTint({1, 0, 0, 0.5f});
  clip->setSortingOrder(7);
  EXPECT_EQ(s->color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(s->sortingOrder, 7);

  // An empty clip (a missing asset) plays nothing and draws nothing.
  clip->setClip(Asset<ClipAsset>(std::make_shared<ClipAsset>(), "missing"));
  // Throws away the events raised so far, f1 among them, so that the last check covers the empty
  // clip alone.
  take();
  // Even a forced restart must raise neither rewound nor f0 when there are no frames.
  p->play(true);
  h.stepFrames(10);
  EXPECT_FALSE(s->picture());
  EXPECT_EQ(p->frameCount(), 0);
  EXPECT_EQ(take(), Log{});
}

TEST_F(ClipTest, APlayerAddedBeforeItsClipHasFramesStartsWhenTheyCome) {
  // Components added to a live object one by one, the asset given last.
  SceneObject* o = world().createObject("late");
  auto* clip = o->add<FrameClip>();
  auto* p = o->add<ClipController>();
  p->frameChanged.add([this](int f) { log.push_back("f" + std::to_string(f)); });
  // The player is already live here and has nothing to play; these frames must not make it give
  // up.
  h.stepFrames(3);
  clip->setClip(makeClip(3, 10, /*loop=*/false));
  EXPECT_EQ(p->loopMode(), ClipLoopMode::Once);  // the clip's own setting, taken late
  // Three frames of 0.1 s take nine steps, so twelve go past the end. The first picture is not
  // reported as a change.
  h.stepFrames(12);
  EXPECT_EQ(take(), (Log{"f1", "f2"}));
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(ClipTest, AHandlerMayDestroyThePlayerMidStep) {
  auto* p = makePlayer(makeClip(2, 30));
  // The handler from makePlayer was added earlier and runs first, so f1 is logged before the
  // object goes. The player must then leave its catch-up loop without touching itself again; p is
  // dangling from that point on.
  p->frameChanged.add([this, p](int) { world().destroyImmediate(&p->object()); });
  world().step(0.2f);  // six frame times in one step: the first change ends it
  EXPECT_EQ(take(), (Log{"f1"}));
  EXPECT_EQ(world().findObject("clip"), nullptr);
}

TEST_F(ClipTest, ClipFilesLoadByNameAndBrokenOnesLoadEmpty) {
  auto dir = std::filesystem::temp_directory_path() / ("clips-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Art");
  std::ofstream(dir / "Art/hop.clip.json") << R"({"frameRate": 15, "loop": false, "frames": ["Art/hop/0", "Art/hop/1"]})";
  std::ofstream(dir / "Art/bad.clip.json") << R"({"frameRate": -1, "frames": []})";
  std::ofstream(dir / "Art/escape.clip.json") << R"({"frames": ["../../etc/passwd"]})";
  // Roots and clip kinds are both set before the first load.
  Resources::setRoots({dir});
  registerClipKinds();

  auto hop = Resources::load<ClipAsset>("Art/hop");
  ASSERT_TRUE(hop);
  EXPECT_EQ(hop->frameCount(), 2);
  EXPECT_FLOAT_EQ(hop->frameRate, 15);
  EXPECT_FALSE(hop->loop);
  EXPECT_TRUE(hop->frames[0]->isPlaceholder);  // its pictures are missing: shown as the placeholder

  // A bad frame rate, a picture path that climbs out of the root and a missing file all give a
  // valid but empty clip, with the name in the log. Callers can use the result without a null
  // check.
  for (const char* name : {"Art/bad", "Art/escape", "Art/none"}) {
    auto c = Resources::load<ClipAsset>(name);
    ASSERT_TRUE(c) << name;
    EXPECT_EQ(c->frameCount(), 0) << name;
    EXPECT_TRUE(h.log().contains(name)) << name;
  }

  std::ofstream(dir / "Art/bird.skeleton.json")
      << R"({"setupPose": "Art/bird/pose", "animations": {"fly": {"duration": 0.8, "frames": ["Art/bird/0"]}}})";
  std::ofstream(dir / "Art/nodur.skeleton.json") << R"({"animations": {"fly": {"frames": []}}})";
  auto bird = Resources::load<SkeletonData>("Art/bird");
  ASSERT_TRUE(bird && bird->find("fly"));
  EXPECT_FLOAT_EQ(bird->find("fly")->duration, 0.8f);
  EXPECT_TRUE(bird->setupPose);
  auto nodur = Resources::load<SkeletonData>("Art/nodur");
  ASSERT_TRUE(nodur);
  // An animation without a duration is left out, while the skeleton around it still loads.
  EXPECT_TRUE(nodur->animations.empty());
  EXPECT_TRUE(h.log().contains("no duration"));
  Resources::resetForTests();
  std::filesystem::remove_all(dir);
}

// --- the skeletal stand-in

Asset<SkeletonData> makeFigure() {
  auto d = std::make_shared<SkeletonData>();
  d->setupPose = picture("pose");
  // Two pictures share one second, so w0 shows for the first half and w1 for the second; 0.6 s
  // falls on w1.
  d->animations.push_back({"walk", 1.0f, {picture("w0"), picture("w1")}});
  d->animations.push_back({"jump", 0.5f, {picture("j0")}});
  return Asset<SkeletonData>(d, "figure");
}

TEST_F(ClipTest, SkeletalTracksLoopCompleteAndFallBackToTheSetupPose) {
  SceneObject* o = world().createObject("figure");
  auto* f = o->add<SkeletalFigure>();
  Asset<SkeletonData> data = makeFigure();
  f->setData(data);
  Sprite* s = o->get<Sprite>();
  EXPECT_EQ(s->picture().get(), data->setupPose.get());
  Log done;
  f->completed.add([&](int track, const std::string& name) { done.push_back(std::to_string(track) + name); });

  EXPECT_TRUE(f->setAnimation(0, "walk", true));
  EXPECT_EQ(s->picture().get(), data->animations[0].frames[0].get());
  h.stepSeconds(0.6f);
  EXPECT_EQ(s->picture().get(), data->animations[0].frames[1].get());
  // Starts at 0.6 s and lasts 0.5 s, so it completes at 1.1 s, between the first and second rounds
  // of walk.
  EXPECT_TRUE(f->setAnimation(1, "jump", false));  // the higher track is shown
  h.stepSeconds(2.5f);
  EXPECT_EQ(done, (Log{"0walk", "1jump", "0walk", "0walk"}));  // walk at 1, 2, 3 s; jump once at 1.1 s
  EXPECT_EQ(f->animationOn(1), "jump");                          // a finished track holds its last pose
  EXPECT_EQ(s->picture().get(), data->animations[1].frames[0].get());

  f->clearTrack(1);
  f->setToSetupPose();
  EXPECT_EQ(s->picture().get(), data->setupPose.get());
  // With no track left, nothing may replace the setup pose during the following frames.
  f->clearTracks();
  h.stepFrames(3);
  EXPECT_EQ(s->picture().get(), data->setupPose.get());

  // An unknown animation and a track number out of range are both refused, with one logged error
  // each.
  EXPECT_FALSE(f->setAnimation(0, "fly", true));
  EXPECT_FALSE(f->setAnimation(99, "walk", true));
  EXPECT_EQ(h.log().errorCount(), 2u);
  f->setAlpha(0.25f);
  EXPECT_EQ(s->color, (Color{1, 1, 1, 0.25f}));

  world().time.timeScale = 0;
  f->setAnimation(0, "walk", false);
  // Two seconds of frames at time scale 0: track time follows scaled time and stays at 0.
  h.stepFrames(60);
  EXPECT_FLOAT_EQ(f->trackTime(0), 0);
}

}  // namespace

#include "platform/clip/ClipTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/TypeRegistry.h"

namespace {

TEST_F(ClipTest, CopiesKeepTheirClipSettings) {
  registerRenderTypes(types());
  registerClipTypes(types());
  auto dir = std::filesystem::temp_directory_path() / ("clipcopy-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // None of the three pictures exists on disk, but the clip still counts three frames.
  std::ofstream(dir / "spin.clip.json") << R"({"frameRate": 10, "frames": ["a", "b", "c"]})";
  Resources::setRoots({dir});

  SceneObject* tpl = world().createInactiveObject("spinner");
  tpl->add<FrameClip>()->setClip("spin");
  tpl->get<FrameClip>()->setSortingOrder(4);
  auto* p = tpl->add<ClipController>();
  p->direction = ClipDirection::Backward;
  // Set on the player itself; the copy must keep this value along with direction and rate.
  p->setLoopMode(ClipLoopMode::Once);
  p->rateScale = 2;

  SceneObject* copy = copyObject(*tpl);
  copy->setActive(true);
  auto* cp = copy->get<ClipController>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(copy->get<FrameClip>()->frameCount(), 3);
  EXPECT_EQ(copy->get<FrameClip>()->clip().name(), "spin");
  // The order was set on the template's clip and has to arrive at the sprite of the copy.
  EXPECT_EQ(copy->get<Sprite>()->sortingOrder, 4);
  EXPECT_EQ(cp->direction, ClipDirection::Backward);
  EXPECT_EQ(cp->loopMode(), ClipLoopMode::Once);
  EXPECT_FLOAT_EQ(cp->rateScale, 2);
  EXPECT_TRUE(cp->isPlaying());

  Resources::resetForTests();
  std::filesystem::remove_all(dir);
}

}  // namespace
