#pragma once
#include <optional>

#include "app/core/ELanguage.h"
#include "app/core/Singleton.h"
#include "platform/core/Event.h"

namespace Nuvra::Module::Core {

enum class EPackageName : std::int32_t;

// Process-wide language and pause state. The state is class-wide so it can be
// read without creating the manager.
class GameManager : public PersistentSingleton<GameManager> {
 public:
  static ELanguage Language() { return language_; }
  static bool IsPause() { return isPause_; }
  // Set when the app is about to close; never cleared.
  static bool ApplicationQuit;
  static const EPackageName PACKAGE_NAME;

  static plat::Event<ELanguage> onLanguageChanged;
  static plat::Event<> onPaused;
  static plat::Event<> onResumed;

  // Stores and announces even when lang equals the current language.
  void SetLanguage(ELanguage lang);
  void LoadPreviousLanguage();
  void Pause();
  void Resume();

  // The device language: the first-start default given by the launcher, else
  // the environment's locale (LC_ALL, LC_MESSAGES, LANG; "ko" means Korean).
  static void SetSystemLanguageDefault(std::optional<ELanguage> lang) { systemDefault_ = lang; }
  static ELanguage SystemLanguage();

  static void ResetForTests();

 private:
  static ELanguage language_;
  static bool isPause_;
  static std::optional<ELanguage> systemDefault_;
};

}  // namespace Nuvra::Module::Core
