#pragma once

namespace plat {
class TypeRegistry;
}

namespace Nuvra::Module::Core {

// Registers the pointer layer's, the drag framework's, the buttons' and the
// back key's components with the scene files' field registry. Safe to call
// more than once.
void RegisterInputTypes(plat::TypeRegistry& registry);

}  // namespace Nuvra::Module::Core
