#include "app/core/ShellPorts.h"

#include <map>

namespace Nuvra::Module::Core {
namespace {

std::map<std::string, int>& memoryPrefs() {
  static std::map<std::string, int> prefs;
  return prefs;
}

ShellPorts makeDefaults() {
  ShellPorts p;
  p.pauseAllSounds = [] {};
  p.pauseBGM = [] {};
  p.resumeAllSounds = [] {};
  p.resumeBGM = [] {};
  p.stopAllSounds = [] {};
  p.setTouchInputEnabled = [](bool) {};
  p.setTweenCapacity = [](int, int) {};
  p.killAllTweens = [] {};
  p.hasKey = [](const std::string& k) { return memoryPrefs().count(k) > 0; };
  p.getInt = [](const std::string& k, int def) {
    auto it = memoryPrefs().find(k);
    return it == memoryPrefs().end() ? def : it->second;
  };
  p.setInt = [](const std::string& k, int v) { memoryPrefs()[k] = v; };
  return p;
}

}  // namespace

ShellPorts& ShellPorts::get() {
  static ShellPorts ports = makeDefaults();
  return ports;
}

void ShellPorts::ResetForTests() {
  memoryPrefs().clear();
  get() = makeDefaults();
}

}  // namespace Nuvra::Module::Core
