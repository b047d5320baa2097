/*
 * Runs a rhythm game from a chart and keeps score from its signals. Lane presses go to the game
 * and the lights, while the game's note results come back as three counters that are logged on
 * completion.
 */
#include "app/dev/RhythmGameDemo.h"

#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

void RhythmGameDemo::onEnable() {
  RhythmGame* g = game.get();
  if (!g) return;
  subscriptions_ += g->noteStateChanged.connect([this](plat::SceneObject*, RhythmGame::ESuccessType s) {
    // Only these three results are counted; other states are ignored.
    if (s == RhythmGame::ESuccessType::Perfect) ++perfectCount;
    else if (s == RhythmGame::ESuccessType::Good) ++goodCount;
    else if (s == RhythmGame::ESuccessType::Miss) ++missCount;
  });
  subscriptions_ += g->gameComplete.connect([this] {
    done_ = true;
    if (plat::SceneObject* sign = doneSign.get()) sign->setActive(true);
    plat::Log::info("RhythmGameDemo: perfect " + std::to_string(perfectCount) + ", good " + std::to_string(goodCount) +
                    ", miss " + std::to_string(missCount));
  });
}

void RhythmGameDemo::onDisable() {
  subscriptions_.reset();
}

void RhythmGameDemo::onStart() {
  RhythmGame* g = game.get();
  if (!g) {
    plat::Log::error("RhythmGameDemo: no rhythm game");
    return;
  }
  if (plat::SceneObject* sign = doneSign.get()) sign->setActive(false);
  if (!chartName.empty()) g->LoadChaebo(chartName, bpm, sync);
  else g->LoadNotes(chart, bpm, sync);
  // Play comes after loading, so the notes are in place when it starts.
  g->Play();
}

// The lane lights up even when no game is assigned.
void RhythmGameDemo::OnPressedLine(int lineIndex) {
  if (RhythmGame* g = game.get()) g->ClickLine(lineIndex);
  SetLight(lineIndex, 0.8f);
}

void RhythmGameDemo::OnReleasedLine(int lineIndex) { SetLight(lineIndex, 0.25f); }

void RhythmGameDemo::SetLight(int lineIndex, float alpha) {
  // A lane without a light is ignored: with three lights, index 3 returns here. Only alpha changes
  // below, so the light keeps its colour.
  if (lineIndex < 0 || lineIndex >= static_cast<int>(laneLights.size())) return;
  if (plat::Sprite* s = laneLights[static_cast<std::size_t>(lineIndex)].get()) s->color.a = alpha;
}

}  // namespace Nuvra::Module::Core
