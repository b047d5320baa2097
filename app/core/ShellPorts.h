#pragma once
#include <functional>
#include <string>

namespace Nuvra::Module::Core {

// The few facilities of other areas the shell calls (sound, the touch-input
// source, the tween pool, the key-value store). Each port has a working
// default wired to the engine in ShellPorts.cpp (sound: SoundManager.cpp); tests may replace one to
// watch the calls and restore the defaults with ResetForTests().
struct ShellPorts {
  std::function<void()> pauseAllSounds;
  std::function<void()> pauseBGM;
  std::function<void()> resumeAllSounds;
  std::function<void()> resumeBGM;
  std::function<void()> stopAllSounds;
  std::function<void(bool)> setTouchInputEnabled;
  std::function<void(int tweens, int sequences)> setTweenCapacity;
  std::function<void()> killAllTweens;

  // The connectivity probe's address (a setting of the build).
  std::function<std::string()> probeAddress;

  // Persistent key-value store (integers are all the shell needs).
  std::function<bool(const std::string&)> hasKey;
  std::function<int(const std::string&, int)> getInt;
  std::function<void(const std::string&, int)> setInt;

  static ShellPorts& get();
  static void ResetForTests();

  // The sound module sits above this one: it fills in the sound ports'
  // defaults when it is linked in (until then they do nothing).
  static void SetSoundDefaults(void (*install)(ShellPorts&));
};

}  // namespace Nuvra::Module::Core
