#pragma once

namespace plat {
class TypeRegistry;
}

namespace Nuvra {

// Scene-file names of the effects, hand guides, clip components and render
// objects. Safe to call more than once.
void RegisterEffectTypes(plat::TypeRegistry& registry);

}  // namespace Nuvra
