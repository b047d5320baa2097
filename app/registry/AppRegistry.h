#pragma once

#include "app/autoplay/StagePlayer.h"

namespace plat {
class TypeRegistry;
}

namespace Bramblecove {

// Every module's and every game's scene types, in one explicit list, so the
// executable and the tests that load shipped scenes see the same types.
void RegisterAllTypes(plat::TypeRegistry& registry);

// Every game's stage players for --autoplay.
Autoplay::StagePlayerRegistry AllStagePlayers();

}  // namespace Bramblecove
