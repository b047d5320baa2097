/*
 * Keeps the language and pause state in statics, applies changes through ShellPorts and announces
 * them by events. The state is written before the event is raised, so a handler that reads
 * Language() or IsPause() sees the new value.
 */
#include "app/core/GameManager.h"

#include <cstdlib>
#include <cstring>

#include "app/core/EPackageName.h"
#include "app/core/PrefKeys.h"
#include "app/core/ShellPorts.h"

namespace Nuvra::Module::Core {

bool GameManager::ApplicationQuit = false;
const EPackageName GameManager::PACKAGE_NAME = EPackageName::Bramblecove;
plat::Event<ELanguage> GameManager::onLanguageChanged;
plat::Event<> GameManager::onPaused;
plat::Event<> GameManager::onResumed;
ELanguage GameManager::language_ = ELanguage::Korean;
bool GameManager::isPause_ = false;
std::optional<ELanguage> GameManager::systemDefault_;

void GameManager::SetLanguage(ELanguage lang) {
  language_ = lang;
  ShellPorts::get().setInt(PrefKeys::languagePrefs, static_cast<int>(lang));
  onLanguageChanged.raise(lang);
}

// A stored choice wins over the device language. The first-start default also goes through
// SetLanguage and is stored, so later starts no longer consult the device.
void GameManager::LoadPreviousLanguage() {
  auto& ports = ShellPorts::get();
  if (ports.hasKey(PrefKeys::languagePrefs)) {
    SetLanguage(static_cast<ELanguage>(ports.getInt(PrefKeys::languagePrefs, 0)));
    return;
  }
  SetLanguage(SystemLanguage() == ELanguage::Korean ? ELanguage::Korean : ELanguage::English);
}

// Does not nest: after two calls, a single Resume sets everything running again, with the time
// scale at 1.
void GameManager::Pause() {
  isPause_ = true;
  world().time.timeScale = 0;
  auto& ports = ShellPorts::get();
  ports.pauseAllSounds();
  ports.pauseBGM();
  ports.setTouchInputEnabled(false);
  onPaused.raise();
}

void GameManager::Resume() {
  isPause_ = false;
  world().time.timeScale = 1;
  auto& ports = ShellPorts::get();
  ports.resumeAllSounds();
  ports.resumeBGM();
  ports.setTouchInputEnabled(true);
  onResumed.raise();
}

// With LC_ALL empty, LC_MESSAGES unset and LANG "ko_KR.UTF-8" the result is Korean; with LC_ALL
// "C" it is English, whatever LANG says.
ELanguage GameManager::SystemLanguage() {
  if (systemDefault_) return *systemDefault_;
  // POSIX precedence: the first non-empty of these decides.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return std::strncmp(v, "ko", 2) == 0 ? ELanguage::Korean : ELanguage::English;
  }
  return ELanguage::English;
}

void GameManager::ResetForTests() {
  ApplicationQuit = false;
  language_ = ELanguage::Korean;
  isPause_ = false;
  systemDefault_.reset();
  onLanguageChanged.clear();
  onPaused.clear();
  onResumed.clear();
}

}  // namespace Nuvra::Module::Core
