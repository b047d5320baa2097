#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Nuvra::Module::Native {

// Opens web addresses in the desktop's browser. Only http and https addresses
// are opened, and the launcher gets the address as one argument of its own
// (never through a shell), so a link from outside cannot run anything.
class SystemBrowser {
 public:
  // Starts the program with the given arguments; returns whether it started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  // "http://" or "https://" (any case) with a host, and no spaces or control characters.
  static bool IsWebAddress(std::string_view url);
  // Logs an error line and returns false for anything else. Nothing opens
  // while the network switch is off; each page opened is reported to it as a "link".
  static bool Open(const std::string& url);

  // Default: "xdg-open <url>". Setting BRAMBLE_NO_BROWSER in the environment
  // only logs the address (headless runs, tests of other areas).
  static void SetLauncher(Launcher launcher);
  static void ResetForTests();
};

}  // namespace Nuvra::Module::Native
