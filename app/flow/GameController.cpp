/*
 * Chains the stages of a scene: a stage's complete event leads to OnGameCompleted, which winds
 * down for the day, hands the scene on, or swaps the finished stage for the next one. onCreate
 * connects the listeners before onStart switches the stages off and activates the first.
 */
#include "app/flow/GameController.h"

#include "app/flow/GameSceneController.h"
#include "app/parents/PlayBudget.h"
#include "app/core/ShellPorts.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

void GameController::onCreate() {
  for (const auto& stage : games) {
    GameBase* g = stage.get();
    if (!g) continue;
    plat::Ref<GameBase> which = stage;
    g->complete.add(this, [this, which] { OnGameCompleted(which.get()); });
  }
}

void GameController::onStart() {
  for (const auto& stage : games)
    if (GameBase* g = stage.get()) g->DeActivate();
  GameBase* first = firstGame.get();
  if (!first && !games.empty()) first = games.front().get();
  if (first) first->Activate();
}

void GameController::onFrame() { PlayBudget::AddPlay(world().time.deltaTime); }

void GameController::onDestroy() {
  PlayBudget::Save();
}

void GameController::OnGameCompleted(GameBase* game) {
  std::size_t index = 0;
  while (index < games.size() && games[index].get() != game) ++index;
  // A stage that is not in the list leaves index equal to games.size() and is ignored.
  if (index >= games.size()) return;
  // The day's play time ran out during this stage: it has ended, so the game
  // stops here, never in the middle of one.
  if (PlayBudget::IsTimeUp()) {
    PlayBudget::StartWindDown(game->object().name());
    ShellPorts::get().stopAllSounds();
    GameSceneController::GotoLobby();
    return;
  }
  // With three stages, index 2 ends the scene, while 0 and 1 go on to the swap below.
  if (index + 1 == games.size()) {
    const plat::SceneInfo* scene = world().scene(world().activeScene());
    GameSceneController::CompleteGame(scene ? scene->name : std::string());
    return;
  }
  ShellPorts::get().stopAllSounds();
  game->DeActivate();
  if (GameBase* next = games[index + 1].get()) next->Activate();
}

}  // namespace Nuvra::Module::Core
