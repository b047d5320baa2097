/*
 * Keeps one on/off flag and one observer for the whole process, and cuts addresses down to their
 * host. HttpClient asks on() before it starts a transfer and calls report() when one has ended;
 * neither the flag nor the observer has a lock.
 */
#include "platform/http/NetworkSwitch.h"

#include "platform/core/Log.h"

namespace plat {

namespace {
struct SwitchState {
  bool on = true;
  NetworkSwitch::Observer observer;
};
SwitchState& switchState() {
  static SwitchState s;
  return s;
}
}  // namespace

bool NetworkSwitch::on() { return switchState().on; }

void NetworkSwitch::set(bool on) {
  if (switchState().on == on) return;
  switchState().on = on;
  Log::info(on ? "network: on" : "network: off (nothing is sent or fetched)");
}

void NetworkSwitch::setObserver(Observer observer) { switchState().observer = std::move(observer); }

void NetworkSwitch::report(const NetworkUse& use) {
  if (!switchState().observer) return;
  // A ledger that fails must not take the request down with it.
  try {
    switchState().observer(use);
  } catch (const std::exception& e) {
    Log::error(std::string("network ledger: ") + e.what());
  }
}

std::string NetworkSwitch::hostOf(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = url.substr(scheme + 3);
  // Cut first, so an '@' or ':' in the path is not taken for part of the host: "a.example/x@y"
  // leaves "a.example".
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  if (!rest.empty() && rest.front() == '[') {
    const auto close = rest.find(']');
    // For "[::1]:80" close is 4, so three characters from index 1 give "::1"; its inner colons
    // would mislead the port cut below.
    rest = close == std::string_view::npos ? rest.substr(1) : rest.substr(1, close - 1);
  } else if (const auto colon = rest.find(':'); colon != std::string_view::npos) {
    rest = rest.substr(0, colon);
  }
  std::string host(rest);
  for (char& c : host)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return host;
}

void NetworkSwitch::resetForTests() { switchState() = SwitchState{}; }

}  // namespace plat
