#pragma once

namespace plat {
class TypeRegistry;
}

namespace Nuvra::Module::Core {

// Scene-file names of the sound keys, pickers and sound triggers. Safe to call
// more than once.
void RegisterAudioTriggerTypes(plat::TypeRegistry& registry);

}  // namespace Nuvra::Module::Core
