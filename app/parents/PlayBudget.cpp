#include "app/parents/PlayBudget.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/parents/ParentSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/KeyValueStore.h"

namespace Nuvra::Module::Core {

namespace {
struct BudgetState {
  std::string day;       // the day `played` belongs to; empty until read from the store
  float played = 0;      // seconds on that day, saved or not
  float unsaved = 0;     // seconds added since the last save
  bool windDown = false;
  int windDowns = 0;
};
BudgetState& budgetState() {
  static BudgetState s;
  return s;
}

// Brings the count to today: read from the store on first use, zero on a new day.
void budgetCatchUp() {
  BudgetState& s = budgetState();
  const std::string today = PlayBudget::Today();
  if (s.day == today) return;
  auto& kv = plat::keyValueStore();
  const bool storedToday = kv.getString(PlayBudget::DAY_KEY) == today;
  const float stored = storedToday ? kv.getFloat(PlayBudget::SECONDS_KEY, 0) : 0.0f;
  s.day = today;
  s.played = std::isfinite(stored) && stored > 0 ? stored : 0.0f;
  s.unsaved = 0;
}

std::string describePlay(float seconds) {
  const int total = static_cast<int>(seconds);
  char text[64];
  std::snprintf(text, sizeof text, "%d min %d s", total / 60, total % 60);
  return text;
}
}  // namespace

std::string PlayBudget::Today() {
  const std::time_t t = static_cast<std::time_t>(plat::wallClock().unixMs() / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  char day[48];
  std::snprintf(day, sizeof day, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return day;
}

void PlayBudget::AddPlay(float seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  BudgetState& s = budgetState();
  if (s.day.empty()) budgetCatchUp();
  s.played += seconds;
  s.unsaved += seconds;
  // The date is looked at when saving, a few times a minute, not every frame.
  if (s.unsaved >= SAVE_EVERY_SECONDS) Save();
}

void PlayBudget::Save() {
  BudgetState& s = budgetState();
  const std::string before = s.day;
  const float unsaved = s.unsaved;
  budgetCatchUp();
  if (s.day != before && !before.empty()) {
    // Midnight passed since the last save: what was played since counts for the new day.
    s.played = unsaved;
  }
  s.unsaved = 0;
  auto& kv = plat::keyValueStore();
  kv.setString(DAY_KEY, s.day);
  kv.setFloat(SECONDS_KEY, s.played);
}

float PlayBudget::PlayedToday() {
  budgetCatchUp();
  return budgetState().played;
}

bool PlayBudget::IsTimeUp() {
  const int minutes = ParentSettings::PlayMinutes();
  if (minutes <= 0) return false;
  if (plat::keyValueStore().getString(LIFTED_DAY_KEY) == Today()) return false;
  return PlayedToday() >= static_cast<float>(minutes) * 60.0f;
}

void PlayBudget::LiftForToday() {
  plat::keyValueStore().setString(LIFTED_DAY_KEY, Today());
  budgetState().windDown = false;
  plat::Log::info("bedtime: lifted by a parent for the rest of today");
}

bool PlayBudget::WindDownPending() { return budgetState().windDown; }

void PlayBudget::StartWindDown(const std::string& stageName) {
  Save();
  budgetState().windDown = true;
  ++budgetState().windDowns;
  plat::Log::info("wind-down: time is up after " + describePlay(budgetState().played) + " of play today (budget " +
                  std::to_string(ParentSettings::PlayMinutes()) + " min); " + stageName +
                  " is finished, back to the lobby");
}

void PlayBudget::ClearWindDown() { budgetState().windDown = false; }

int PlayBudget::WindDowns() { return budgetState().windDowns; }

void PlayBudget::ResetForTests() { budgetState() = BudgetState{}; }

}  // namespace Nuvra::Module::Core
