#pragma once

namespace plat {
class TypeRegistry;
}

namespace Bramblecove {

// Scene-file names of the monkey game: its three stages and the hopping monkey.
void RegisterDodiDozodoTypes(plat::TypeRegistry& registry);

}  // namespace Bramblecove
