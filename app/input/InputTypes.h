#pragma once

namespace plat {
class TypeRegistry;
}

namespace Nuvra::Module::Core {

// Registers the pointer layer's, the drag framework's, the buttons' and the
// back key's components with the scene files' field registry. Safe to call
// more than once.
void RegisterInputTypes(plat::TypeRegistry& registry);

// Restores the class-wide state of this folder (back-key stack, button sizes).
void ResetInputForTests();

}  // namespace Nuvra::Module::Core
