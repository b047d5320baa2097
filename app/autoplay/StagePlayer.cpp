/*
 * Finds the factory registered for a stage and has it build a new player.
 */
#include "app/autoplay/StagePlayer.h"

#include "app/flow/GameBase.h"

namespace Bramblecove::Autoplay {

std::unique_ptr<StagePlayer> StagePlayerRegistry::make(const Nuvra::Module::Core::GameBase& stage) const {
  // Matches the exact runtime type: a subclass of a registered stage gets nullptr.
  auto it = factories_.find(std::type_index(typeid(stage)));
  return it == factories_.end() ? nullptr : it->second();
}

bool StagePlayerRegistry::knows(const Nuvra::Module::Core::GameBase& stage) const {
  return factories_.count(std::type_index(typeid(stage))) != 0;
}

}  // namespace Bramblecove::Autoplay
