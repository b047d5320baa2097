#pragma once

namespace plat {
class TypeRegistry;
}

namespace Nuvra::Module::Popup {

// Registers Popup, ParentGate, SettingPanel and OnOffSwitch with the scene
// files' field registry. Safe to call more than once.
void RegisterKeyedPopupTypes(plat::TypeRegistry& registry);

}  // namespace Nuvra::Module::Popup
