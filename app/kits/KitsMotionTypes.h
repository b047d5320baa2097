#pragma once

namespace plat {
class TypeRegistry;
}

namespace Nuvra::Module::Core {

// Registers the rhythm game, the spawner with its movers, character movement
// with the scene files' field registry. Needs the core
// and input types registered first. Safe to call more than once.
void RegisterKitsMotionTypes(plat::TypeRegistry& registry);

}  // namespace Nuvra::Module::Core
