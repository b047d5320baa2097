#include "app/games/guess_who/GuessWho.h"

#include <algorithm>
#include <numeric>

#include "app/util/NuvraExtensionMethod.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Bramblecove {

using Nuvra::Module::Core::GameBase;
using Nuvra::Module::Core::NuvraExtensionMethod;

void GuessWho::onCreate() {
  std::size_t n = animalGames.size();
  if (jigsawGames.size() != n) {
    // Pairing by index is all the lists mean; an animal without its partner is left out.
    plat::Log::error("GuessWho " + object().path() + ": " + std::to_string(animalGames.size()) + " quizzes but " +
                     std::to_string(jigsawGames.size()) + " jigsaws; only matching pairs are played");
    n = std::min(n, jigsawGames.size());
  }
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  NuvraExtensionMethod::Shuffle(order);
  orderedGames.clear();
  for (int k : order) {
    orderedGames.push_back(animalGames[static_cast<std::size_t>(k)]);
    orderedGames.push_back(jigsawGames[static_cast<std::size_t>(k)]);
  }
  for (const auto& stage : orderedGames) {
    GameBase* g = stage.get();
    if (!g) continue;
    plat::Ref<GameBase> which = stage;
    g->complete.add(this, [this, which] { OnSubStageCompleted(which.get()); });
  }
}

void GuessWho::Activate() {
  GameBase::Activate();
  current_ = -1;
  for (std::size_t i = 0; i < orderedGames.size(); ++i) {
    if (GameBase* g = orderedGames[i].get()) {
      current_ = static_cast<int>(i);
      g->Activate();
      return;
    }
  }
  // Nothing to play: the scene goes on rather than standing still.
  Complete();
}

GameBase* GuessWho::Current() const {
  if (current_ < 0 || current_ >= static_cast<int>(orderedGames.size())) return nullptr;
  return orderedGames[static_cast<std::size_t>(current_)].get();
}

void GuessWho::OnSubStageCompleted(GameBase* game) {
  // Only the playing sub-stage moves the order on; a late or repeated
  // completion of another one would skip a turn.
  if (!game || game != Current() || IsComplete()) return;
  game->DeActivate();
  for (std::size_t i = static_cast<std::size_t>(current_) + 1; i < orderedGames.size(); ++i) {
    if (GameBase* next = orderedGames[i].get()) {
      current_ = static_cast<int>(i);
      next->Activate();
      return;
    }
  }
  current_ = -1;
  Complete();
}

}  // namespace Bramblecove
