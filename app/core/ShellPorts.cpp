/*
 * Builds the process-wide table of functions through which the shell reaches the engine. The table
 * is made on the first get(), and its entries look up their engine objects when called.
 */
#include "app/core/ShellPorts.h"

#include "app/core/BuildSettings.h"
#include "platform/input/PointerInput.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Core {
namespace {

using SoundInstaller = void (*)(ShellPorts&);
// A function-local static, so it is ready even if an installer registers during static
// initialisation.
SoundInstaller& soundDefaults() {
  static SoundInstaller install = nullptr;
  return install;
}

ShellPorts makeDefaults() {
  ShellPorts p;
  // Filled first because calling an empty std::function throws; the installer then overwrites what
  // it provides.
  p.pauseAllSounds = p.pauseBGM = p.resumeAllSounds = p.resumeBGM = p.stopAllSounds = [] {};
  if (soundDefaults()) soundDefaults()(p);
  p.setTouchInputEnabled = [](bool on) { plat::PointerInput::instance().setEnabled(on); };
  p.setTweenCapacity = [](int tweens, int sequences) {
    // Without a current tween system the request is dropped.
    if (plat::TweenSystem* t = plat::TweenSystem::current()) {
      plat::TweenCapacity c;
      c.tweens = static_cast<std::size_t>(tweens);
      c.sequences = static_cast<std::size_t>(sequences);
      t->reserve(c);
    }
  };
  p.killAllTweens = [] { plat::killAllTweens(false); };
  p.probeAddress = [] { return BuildSettings::Get().probeUrl; };
  p.hasKey = [](const std::string& k) { return plat::keyValueStore().hasKey(k); };
  p.getInt = [](const std::string& k, int def) { return plat::keyValueStore().getInt(k, def); };
  p.setInt = [](const std::string& k, int v) { plat::keyValueStore().setInt(k, v); };
  return p;
}

}  // namespace

ShellPorts& ShellPorts::get() {
  static ShellPorts ports = makeDefaults();
  return ports;
}

// Recorded before get(), which may build the table and run the installer itself; the installer
// must therefore bear running twice.
void ShellPorts::SetSoundDefaults(void (*install)(ShellPorts&)) {
  soundDefaults() = install;
  if (install) install(get());
}

// The recorded sound installer survives the reset, while the store becomes a new in-memory one.
void ShellPorts::ResetForTests() {
  plat::setKeyValueStore(std::make_shared<plat::MemoryKeyValueStore>());
  get() = makeDefaults();
}

}  // namespace Nuvra::Module::Core
