#pragma once

namespace plat {
class TypeRegistry;
}

namespace Nuvra::Module::Popup {

// Registers the server popups (PopupBase, Advertisement, Affiliate), the lobby
// icons (ImageUrlButton, MoreAppUI) with the scene files' field registry. Safe to call more than once.
void RegisterServerPopupTypes(plat::TypeRegistry& registry);

}  // namespace Nuvra::Module::Popup
