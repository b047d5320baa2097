/*
 * Passes the base catcher rules that turn items randomly and allow catches while rising.
 */
#include "app/games/crocodile_bus/CrocodileBus_Meat.h"

namespace Bramblecove {

CrocodileBus_Meat::CrocodileBus_Meat()
    : CrocodileBus_Catch(Rules{"falling_meat", false, nullptr, true, 0.8f, false, 0.9f, "step", MAX_MEAT_COUNT}) {}

}  // namespace Bramblecove
