#pragma once
// The process-wide switch for everything that leaves the device (web
// requests, links opened in a browser), and the one place that hears about
// each exchange that did leave it. Main thread only.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// One exchange with the outside, as a ledger keeps it: no content.
struct NetworkUse {
  std::string kind;  // what it was for ("start-up", "log", "picture", "probe", "link", ...)
  std::string host;  // the address's host, without scheme, port, path or query
  std::size_t bytesSent = 0;
  std::size_t bytesReceived = 0;
  bool ok = false;  // the exchange worked (a link: the browser was started)
};

class NetworkSwitch {
 public:
  // On by default. Off: no request is sent and no link is opened; requests
  // fail with "network is off" at the next frame, as an unreachable network would.
  static bool on();
  static void set(bool on);

  using Observer = std::function<void(const NetworkUse&)>;
  // Hears every exchange that was made (none while the switch is off).
  static void setObserver(Observer observer);
  static void report(const NetworkUse& use);

  // "https://user@Host.example:8080/a?b" -> "host.example"; empty when there is none.
  static std::string hostOf(std::string_view url);

  static void resetForTests();
};

}  // namespace plat
