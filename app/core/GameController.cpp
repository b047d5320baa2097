/*
 * Plays a scene's stages one after another, in list order. Each stage's complete event leads to
 * OnGameCompleted, which starts the next stage or hands the finished scene to GameSceneController.
 * Play time is added every frame, but the budget is tested only when a stage completes.
 */
#include "app/core/GameController.h"

#include "app/core/GameSceneController.h"
#include "app/core/PlayBudget.h"
#include "app/core/ShellPorts.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

void GameController::onCreate() {
  plat::Ref<GameController> self(this);
  for (const auto& stage : games) {
    GameBase* g = stage.get();
    if (!g) continue;
    plat::Ref<GameBase> which = stage;
    // The stage is kept beside its token, so onDestroy can unsubscribe and skip stages already
    // gone.
    subscriptions_.push_back({stage, g->complete.add([self, which] {
                                if (GameController* c = self.get()) c->OnGameCompleted(which.get());
                              })});
  }
}

// Switches every stage off before starting one. Play continues from the chosen stage's place in
// the list: with firstGame at index 2, stages 0 and 1 are passed over.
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
  for (auto& [stage, token] : subscriptions_)
    if (GameBase* g = stage.get()) g->complete.remove(token);
  subscriptions_.clear();
}

// A stage outside the list is ignored. With three stages, completing index 0 starts index 1, and
// completing index 2 ends the scene.
void GameController::OnGameCompleted(GameBase* game) {
  std::size_t index = 0;
  while (index < games.size() && games[index].get() != game) ++index;
  if (index >= games.size()) return;
  // The day's play time ran out during this stage: it has ended, so the game
  // stops here, never in the middle of one.
  if (PlayBudget::IsTimeUp()) {
    PlayBudget::StartWindDown(game->object().name());
    ShellPorts::get().stopAllSounds();
    GameSceneController::GotoLobby();
    return;
  }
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
