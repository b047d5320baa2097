#pragma once

namespace plat {
class TypeRegistry;
}

namespace Bramblecove {

// Registers the development scenes' drivers (content/scenes/dev) with the
// scene files' field registry. Needs the app's types registered first.
void RegisterDevTypes(plat::TypeRegistry& registry);

}  // namespace Bramblecove
