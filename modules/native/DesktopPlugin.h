#pragma once
#include <functional>
#include <memory>

#include "modules/native/NativeInterop.h"

namespace Nuvra::Module::Native {

// The desktop's stand-in for the maker's phone plug-in, registered under the
// plug-in's class name: web pages, store pages and the video channel go to
// the system browser (web addresses only); the intro "video" is whatever
// splash the intro scene installs, and without one its end is reported at once.
class DesktopPlugin {
 public:
  // Plays the splash and calls finished when it is over.
  using IntroSplash = std::function<void(std::function<void()> finished)>;

  // Registers the plug-in class and the host class (with its current screen).
  static void Register();
  static void SetIntroSplash(IntroSplash splash);
  static void ResetForTests();
};

}  // namespace Nuvra::Module::Native
