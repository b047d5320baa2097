#pragma once
#include <vector>

#include "app/flow/GameBase.h"

namespace Nuvra::Module::Core {

// Runs a game scene's stages one after the other; after the last one the
// scene catalogue decides what comes next.
class GameController : public plat::Component {
 public:
  plat::Ref<GameBase> firstGame;  // empty: the first entry of games
  std::vector<plat::Ref<GameBase>> games;

  void OnGameCompleted(GameBase* game);

 protected:
  void onCreate() override;
  void onStart() override;
  // Game time played here counts toward the day's budget.
  void onFrame() override;
  void onDestroy() override;

 private:
};

}  // namespace Nuvra::Module::Core
