#include "app/games/lobby/CutScene.h"

#include "platform/clip/FrameClip.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Bramblecove {

void CutScene::onCreate() {
  plat::ClipController* c = object().get<plat::ClipController>();
  if (!c) c = object().getInChildren<plat::ClipController>(true);
  controller_ = c;
  if (!c) {
    plat::Log::error("CutScene " + object().path() + ": no clip controller; the stage ends when it starts");
    return;
  }
  c->setLoopMode(loopMode);
  if (auto* clip = c->object().get<plat::FrameClip>()) clip->setSortingLayer(CutSceneLayerName);
}

void CutScene::onEnable() {
  plat::ClipController* c = controller_.get();
  if (!c) return;
  subscriptions_ += c->rewound.connect(this, &CutScene::OnRewound);
  subscriptions_ += c->stopped.connect(this, &CutScene::OnStopped);
}

void CutScene::onDisable() { subscriptions_.reset(); }

void CutScene::onFrame() {
  // The author may change the loop mode; the player follows it.
  if (plat::ClipController* c = controller_.get())
    if (c->loopMode() != loopMode) c->setLoopMode(loopMode);
}

void CutScene::Activate() {
  GameBase::Activate();
  plat::ClipController* c = controller_.get();
  if (!c) {
    // Nothing to play: the scene goes on instead of standing still.
    Complete();
    return;
  }
  c->play(false);
}

void CutScene::Finish() { Complete(); }

// Only the first wrap ends the stage: a looping clip keeps wrapping while the
// scene fades out, and each completion would ask for the next scene again.
void CutScene::OnRewound() {
  if (!IsComplete()) Complete();
}

void CutScene::OnStopped() {
  if (object().activeInHierarchy() && !IsComplete()) Complete();
}

}  // namespace Bramblecove
