#pragma once

namespace Bramblecove {

// Whether the desktop asks programs to keep motion down, where it says so:
// GNOME-style desktops through the interface setting "enable-animations"
// (read with gsettings, by argument vector, for at most half a second).
// False when nothing answers.
bool DesktopPrefersReducedMotion();

}  // namespace Bramblecove
