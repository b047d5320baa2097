#pragma once

namespace plat {
class TypeRegistry;
}

namespace Saporina {

// Registers the shared in-game widgets (SmoothSlider, ExitGameButton,
// SideIconSlots, IconSlot), the wrong sign, the score texts and the score
// popup and the interaction dev screen, after the keyed popups they build on.
// Safe to call more than once.
void RegisterWidgetTypes(plat::TypeRegistry& registry);

}  // namespace Saporina
