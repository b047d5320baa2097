#pragma once

namespace plat {
class TypeRegistry;
}

namespace Nuvra::Module::Core {

// Registers the drag game, the jigsaw puzzle with the scene files'
// field registry, and the jigsaw layout resource kind. Needs the
// input types registered first. Safe to call more than once.
void RegisterDragGameTypes(plat::TypeRegistry& registry);

}  // namespace Nuvra::Module::Core
