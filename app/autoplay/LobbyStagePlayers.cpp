/*
 * Pairs the lobby's cut scene stage with a player that sends no touches.
 */
#include "app/autoplay/CutScenePlayer.h"
#include "app/games/lobby/CutScene.h"

namespace Bramblecove::Autoplay {

void RegisterLobbyStagePlayers(StagePlayerRegistry& registry) { registry.add<CutScene, CutScenePlayer>(); }

}  // namespace Bramblecove::Autoplay
