#pragma once

namespace plat {
class TypeRegistry;
}

namespace Bramblecove {

// Scene-file names of the house game: the stage, its records and the tutorial hand.
void RegisterVuravuHouseTypes(plat::TypeRegistry& registry);

}  // namespace Bramblecove
