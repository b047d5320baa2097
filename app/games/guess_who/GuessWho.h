#pragma once
#include <vector>

#include "app/flow/GameBase.h"
#include "platform/core/Event.h"
#include "platform/core/Component.h"

namespace Bramblecove {

// One stage of the scene's stage list that runs its own sub-stages: for every
// animal its quiz and then its jigsaw, animals in a random order.
class GuessWho : public Nuvra::Module::Core::GameBase {
 public:
  std::vector<plat::Ref<Nuvra::Module::Core::GameBase>> animalGames;
  // Parallel to animalGames: element k belongs to the same animal.
  std::vector<plat::Ref<Nuvra::Module::Core::GameBase>> jigsawGames;
  // --- run time: the play order, built once when created
  std::vector<plat::Ref<Nuvra::Module::Core::GameBase>> orderedGames;

  void Activate() override;
  // The sub-stage that is playing, or none.
  Nuvra::Module::Core::GameBase* Current() const;

 protected:
  void onCreate() override;

 private:
  void OnSubStageCompleted(Nuvra::Module::Core::GameBase* game);
  int current_ = -1;
};

}  // namespace Bramblecove
