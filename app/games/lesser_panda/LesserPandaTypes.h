#pragma once

namespace plat {
class TypeRegistry;
}

namespace Bramblecove {

// Scene-file names of the panda game's stages (after the core, input, kit
// and effect types).
void RegisterLesserPandaTypes(plat::TypeRegistry& registry);

}  // namespace Bramblecove
