#pragma once
#include <optional>

#include "app/core/ELanguage.h"
#include "platform/core/Event.h"

namespace Nuvra::Module::Core {

enum class EAssistLevel { Standard = 0, Easier = 1, Easiest = 2 };

// The choices a parent makes in the parents' corner, kept in the store. Left
// at their defaults they change nothing. A run may override some of them
// from its command line without storing anything; setting one from the
// corner drops that run's override.
class ParentSettings {
 public:
  // Store keys (integers).
  static constexpr const char* PLAY_MINUTES_KEY = "parents_play_minutes";      // 0 = no limit
  static constexpr const char* ASSIST_KEY = "parents_assist";                  // EAssistLevel
  static constexpr const char* CALM_MOTION_KEY = "parents_calm_motion";        // 0 or 1
  static constexpr const char* VOICE_LANGUAGE_KEY = "parents_voice_language";  // -1 = as the text, else ELanguage
  static constexpr const char* NETWORK_KEY = "parents_network";                // 1 = on, 0 = off

  static constexpr int PLAY_MINUTE_CHOICES[] = {0, 10, 20, 30, 45};
  static constexpr int MAX_PLAY_MINUTES = 24 * 60;

  static int PlayMinutes();
  static void SetPlayMinutes(int minutes);
  static EAssistLevel Assist();
  static void SetAssist(EAssistLevel level);
  static bool CalmMotion();
  static void SetCalmMotion(bool calm);
  // The stored voice choice: none means "the same as the text".
  static std::optional<ELanguage> VoiceChoice();
  static void SetVoiceChoice(std::optional<ELanguage> language);
  // The language voices are played in.
  static ELanguage VoiceLanguage();
  static bool NetworkOn();
  // Stores the choice and turns every request and link on or off at once.
  static void SetNetworkOn(bool on);
  // Puts the stored network choice into effect (at start-up).
  static void ApplyNetwork();

  struct RunOverrides {
    std::optional<int> playMinutes;
    std::optional<EAssistLevel> assist;
    bool calmMotion = false;  // the flag or the desktop asks for calm motion
  };
  static void SetRunOverrides(const RunOverrides& overrides);

  // Raised after any choice changed.
  static plat::Event<> onChanged;

  static const char* AssistName(EAssistLevel level);
  // "standard", "easier", "easiest"; false for anything else.
  static bool ParseAssist(const char* name, EAssistLevel& out);

  static void ResetForTests();
};

}  // namespace Nuvra::Module::Core
