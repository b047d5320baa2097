#include "app/games/crocodile_bus/CrocodileBus_Fish.h"

namespace Bramblecove {

// Fish leap: one rising through the catcher has not been caught yet.
CrocodileBus_Fish::CrocodileBus_Fish()
    : CrocodileBus_Catch(Rules{"catch_fish", true, "drop", false, 1.0f, true, 0.7f, "water", MAX_FISH_COUNT}) {}

}  // namespace Bramblecove
