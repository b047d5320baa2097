#pragma once
#include <functional>

namespace Bramblecove {

// The lobby's calls into the lobby services (settings, more apps, video
// channel, quit confirmation). Each has a working default; the services
// module or a test may replace one, ResetForTests() restores the defaults.
struct LobbyServicesPort {
  std::function<void()> openSettingUI;
  std::function<void()> gotoMoreAppV2;
  std::function<void()> gotoYoutube;
  std::function<void()> openExitAppPopup;
  // Ends the app (the quit popup's yes, the offline popup's button).
  std::function<void()> quitApplication;

  static LobbyServicesPort& get();
  static void ResetForTests();
};

}  // namespace Bramblecove
