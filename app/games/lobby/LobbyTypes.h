#pragma once

namespace plat {
class TypeRegistry;
}

namespace Bramblecove {

// Scene-file names of the lobby and the cut-scene stage.
void RegisterLobbyTypes(plat::TypeRegistry& registry);

}  // namespace Bramblecove
