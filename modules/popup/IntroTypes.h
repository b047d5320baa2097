#pragma once

namespace plat {
class TypeRegistry;
}

namespace Nuvra::Module::Popup {

// Scene-file names of the intro, its splash and the consent screen.
void RegisterIntroTypes(plat::TypeRegistry& registry);

}  // namespace Nuvra::Module::Popup
