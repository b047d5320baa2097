// The cut-scene stage on a real frame clip.
#include <gtest/gtest.h>

#include "app/games/lobby/CutScene.h"
#include "platform/clip/ClipController.h"
#include "platform/clip/FrameClip.h"
#include "tests/app/games/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

using Bramblecove::CutScene;

// Runs a cut-scene stage on a real clip and counts how often it reports completion. makeStage
// builds the stage inactive, hangs the clip on a child and adds a listener; the tests then
// activate it and step past the clip's end, or finish it by hand.
class CutSceneTest : public LobbyTest {
 protected:
  // An inactive stage with its clip on a child, as scene files make it.
  CutScene* makeStage(plat::ClipLoopMode mode) {
    plat::SceneObject* stage = world().createObject("Cut");
    stage->setActive(false);
    plat::SceneObject* clip = world().createObject("Clip");
    clip->setParent(stage);
    clip->add<plat::FrameClip>()->setClip("Art/Characters/tovik_dance");  // 16 frames at 12 a second
    clip->add<plat::ClipController>()->autoPlay = false;
    auto* cut = stage->add<CutScene>();
    cut->loopMode = mode;
    cut->complete.add([this] { ++completes; });
    return cut;
  }
  int completes = 0;
};

TEST_F(CutSceneTest, ALoopingClipEndsTheStageAtItsFirstWrapOnlyAndAOnceClipWhenItStops) {
  struct Case {
    plat::ClipLoopMode mode;
    float notYet, done;
  };
  // Sixteen frames at 12 a second last 1.33 s, so 1.2 s is just before the first wrap or stop, and
  // 1.5 or 1.6 s just after it.
  for (Case c : {Case{plat::ClipLoopMode::Loop, 1.2f, 1.5f}, Case{plat::ClipLoopMode::Once, 1.2f, 1.6f}}) {
    completes = 0;
    CutScene* cut = makeStage(c.mode);
    cut->Activate();
    ASSERT_NE(cut->Controller(), nullptr);
    EXPECT_EQ(cut->Controller()->loopMode(), c.mode);
    EXPECT_EQ(cut->Controller()->object().get<plat::FrameClip>()->sortingLayer(), "CutScene");
    EXPECT_TRUE(cut->Controller()->isPlaying());
    h.stepSeconds(c.notYet);
    EXPECT_EQ(completes, 0);
    h.stepSeconds(c.done - c.notYet);
    EXPECT_EQ(completes, 1);
    // By 4.5 s a looping clip has wrapped at 1.33, 2.67 and 4.0 s, so a stage that completed at
    // each wrap would have counted three.
    h.stepSeconds(3);  // more wraps while the scene fades out
    EXPECT_EQ(completes, 1);
    world().destroy(&cut->object());
    h.stepFrames(1);
  }
}

TEST_F(CutSceneTest, FinishCompletesAtOnceAndAStageWithoutAClipDoesNotHoldTheScene) {
  CutScene* cut = makeStage(plat::ClipLoopMode::Loop);
  cut->Activate();
  cut->Finish();
  EXPECT_TRUE(cut->IsComplete());

  // With no clip there is no end to wait for, so the stage must complete during Activate() itself.
  plat::SceneObject* bare = world().createObject("Bare");
  bare->setActive(false);
  auto* empty = bare->add<CutScene>();
  empty->Activate();
  EXPECT_TRUE(empty->IsComplete());
}

}  // namespace
}  // namespace lobbytest
