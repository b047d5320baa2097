#pragma once

namespace plat {
class TypeRegistry;
}

namespace Bramblecove {

// The crocodile game's stages for the scene files. Needs the core, input,
// effects, widget and kit types registered first.
void RegisterCrocodileBusTypes(plat::TypeRegistry& registry);

}  // namespace Bramblecove
