/*
 * Checks that a string is a plain http or https address and starts a launcher program for it as a
 * separate process. Open goes through the address check, the network switch, the launcher and the
 * report in that order: a refused address or a switched-off network starts and reports nothing,
 * while a failed launch is still reported, with ok false. The launcher is a replaceable function
 * held in a static.
 */
#include "modules/native/SystemBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

#include "platform/core/Log.h"
#include "platform/http/NetworkSwitch.h"

extern char** environ;

namespace Nuvra::Module::Native {

namespace {

bool spawnDetached(const std::vector<std::string>& argv) {
  // The pointers borrow the strings of argv, which outlive the spawn call; the extra slot holds
  // the null that ends the list.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // Reap it so no zombie stays behind; the launcher itself returns quickly.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool defaultLaunch(const std::vector<std::string>& argv) {
  if (std::getenv("BRAMBLE_NO_BROWSER")) {
    plat::Log::info("browser (not started): " + argv.back());
    return true;
  }
  return spawnDetached(argv);
}

SystemBrowser::Launcher& launcher() {
  static SystemBrowser::Launcher l = defaultLaunch;
  return l;
}

// Folds only s, and only ASCII letters, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool SystemBrowser::IsWebAddress(std::string_view url) {
  std::size_t rest = 0;
  if (startsWithNoCase(url, "https://"))
    rest = 8;
  else if (startsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() <= rest || url[rest] == '/') return false;
  // Unsigned, so that UTF-8 bytes above 0x7f do not turn negative and count as control characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool SystemBrowser::Open(const std::string& url) {
  if (!IsWebAddress(url)) {
    plat::Log::error("not a web address, not opened: " + url);
    return false;
  }
  plat::NetworkUse use;
  use.kind = "link";
  use.host = plat::NetworkSwitch::hostOf(url);
  if (!plat::NetworkSwitch::on()) {
    plat::Log::info("network is off: the page at " + use.host + " is not opened");
    return false;
  }
  use.ok = launcher()({"xdg-open", url});
  plat::NetworkSwitch::report(use);
  if (!use.ok) {
    plat::Log::error("could not start the browser for " + url);
    return false;
  }
  return true;
}

// An empty function selects the default, which keeps launcher() callable.
void SystemBrowser::SetLauncher(Launcher l) { launcher() = l ? std::move(l) : Launcher(defaultLaunch); }

void SystemBrowser::ResetForTests() { launcher() = defaultLaunch; }

}  // namespace Nuvra::Module::Native
