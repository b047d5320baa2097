#pragma once

namespace plat {
class TypeRegistry;
}

namespace Nuvra::Module::Core {

// Registers the shell's components, records and enumerations with the scene
// files' field registry. Safe to call more than once.
void RegisterCoreTypes(plat::TypeRegistry& registry);

}  // namespace Nuvra::Module::Core
