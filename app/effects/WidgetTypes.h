#pragma once

namespace plat {
class TypeRegistry;
}

namespace Saporina {

// Registers the shared in-game widgets (SmoothSlider, ExitGameButton,
// SideIconSlots, IconSlot), the wrong sign, the score texts and the score
// popup. Needs the keyed popups registered first.
// Safe to call more than once.
void RegisterWidgetTypes(plat::TypeRegistry& registry);

}  // namespace Saporina
