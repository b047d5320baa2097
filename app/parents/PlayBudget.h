#pragma once
#include <string>

namespace Nuvra::Module::Core {

// Today's play time against the parents' daily budget. Only time in a game
// stage counts (game scenes add their scaled frame time, so a pause or a popup
// counts nothing; the lobby adds nothing). Days follow the device's local
// date on the wall clock. The count is kept in the store, so a restart on the
// same day goes on from it and the next day starts from zero.
class PlayBudget {
 public:
  static constexpr const char* DAY_KEY = "play_day";                  // string "YYYY-MM-DD"
  static constexpr const char* SECONDS_KEY = "play_seconds";          // float, played on that day
  static constexpr const char* LIFTED_DAY_KEY = "bedtime_lifted_day";  // string: a parent ended bedtime that day
  // Played time is written to the store at most this often (and when a game scene ends).
  static constexpr float SAVE_EVERY_SECONDS = 5.0f;

  // A game scene's frame of play.
  static void AddPlay(float seconds);
  // Writes what was played since the last save.
  static void Save();
  static float PlayedToday();
  // A budget is set, it is spent today, and no parent lifted it today.
  static bool IsTimeUp();
  // A parent passed the gate on the bedtime screen: no limit for the rest of today.
  static void LiftForToday();

  // The stage that was playing when time ran out has ended and the app is on
  // its way back to the lobby (cleared when the lobby shows the bedtime screen).
  static bool WindDownPending();
  static void StartWindDown(const std::string& stageName);
  static void ClearWindDown();
  // How many times play was wound down in this process.
  static int WindDowns();

  // The device's local date of the wall clock, "YYYY-MM-DD".
  static std::string Today();

  static void ResetForTests();
};

}  // namespace Nuvra::Module::Core
