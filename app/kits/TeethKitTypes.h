#pragma once

namespace plat {
class TypeRegistry;
}

namespace Nuvra::Module::Core {

// Registers the teeth and cutting games, the bubble game and the ingredient
// kit with the scene files' field registry. Needs the core, input, effects
// and motion-kit types registered first. Safe to call more than once.
void RegisterTeethKitTypes(plat::TypeRegistry& registry);

}  // namespace Nuvra::Module::Core
