/*
 * Reads and writes the parents' choices as integers in the key-value store, with a layer of
 * overrides for the current run on top. Getters for play time, assist level and calm motion look
 * at the override first, and their setters drop it before storing. Setters finish in storeChoice,
 * which raises onChanged after the write, so a listener that calls a getter sees the new value.
 * Stored numbers outside the known values fall back to a default.
 */
#include "app/parents/ParentSettings.h"

#include <cstring>

#include "app/core/GameManager.h"
#include "platform/http/NetworkSwitch.h"
#include "platform/store/KeyValueStore.h"

namespace Nuvra::Module::Core {

plat::Event<> ParentSettings::onChanged;

namespace {
ParentSettings::RunOverrides& runOverrides() {
  static ParentSettings::RunOverrides o;
  return o;
}

void storeChoice(const char* key, int value) {
  plat::keyValueStore().setInt(key, value);
  ParentSettings::onChanged.raise();
}
}  // namespace

int ParentSettings::PlayMinutes() {
  // An override is returned as given; the range check below applies only to the stored number.
  if (runOverrides().playMinutes) return *runOverrides().playMinutes;
  const int m = plat::keyValueStore().getInt(PLAY_MINUTES_KEY, 0);
  // A value edited by hand outside the range means no limit rather than a locked app.
  return m > 0 && m <= MAX_PLAY_MINUTES ? m : 0;
}

void ParentSettings::SetPlayMinutes(int minutes) {
  // Must come before storeChoice, or listeners would still read the override.
  runOverrides().playMinutes.reset();
  storeChoice(PLAY_MINUTES_KEY, minutes > 0 && minutes <= MAX_PLAY_MINUTES ? minutes : 0);
}

EAssistLevel ParentSettings::Assist() {
  if (runOverrides().assist) return *runOverrides().assist;
  const int v = plat::keyValueStore().getInt(ASSIST_KEY, 0);
  return v == 1 ? EAssistLevel::Easier : v == 2 ? EAssistLevel::Easiest : EAssistLevel::Standard;
}

void ParentSettings::SetAssist(EAssistLevel level) {
  runOverrides().assist.reset();
  storeChoice(ASSIST_KEY, static_cast<int>(level));
}

bool ParentSettings::CalmMotion() {
  // The override can only switch calm motion on; when it is false the stored choice decides.
  return runOverrides().calmMotion || plat::keyValueStore().getInt(CALM_MOTION_KEY, 0) == 1;
}

void ParentSettings::SetCalmMotion(bool calm) {
  runOverrides().calmMotion = false;
  storeChoice(CALM_MOTION_KEY, calm ? 1 : 0);
}

// Compares against each known language instead of casting, so -1 or an unknown number comes back
// as no choice.
std::optional<ELanguage> ParentSettings::VoiceChoice() {
  const int v = plat::keyValueStore().getInt(VOICE_LANGUAGE_KEY, -1);
  if (v == static_cast<int>(ELanguage::Korean)) return ELanguage::Korean;
  if (v == static_cast<int>(ELanguage::English)) return ELanguage::English;
  return std::nullopt;
}

void ParentSettings::SetVoiceChoice(std::optional<ELanguage> language) {
  storeChoice(VOICE_LANGUAGE_KEY, language ? static_cast<int>(*language) : -1);
}

ELanguage ParentSettings::VoiceLanguage() { return VoiceChoice().value_or(GameManager::Language()); }

bool ParentSettings::NetworkOn() { return plat::keyValueStore().getInt(NETWORK_KEY, 1) != 0; }

void ParentSettings::SetNetworkOn(bool on) {
  // The switch is set before the event is raised, so listeners find it already in its new state.
  plat::NetworkSwitch::set(on);
  storeChoice(NETWORK_KEY, on ? 1 : 0);
}

void ParentSettings::ApplyNetwork() { plat::NetworkSwitch::set(NetworkOn()); }

void ParentSettings::SetRunOverrides(const RunOverrides& o) {
  // Replaces the whole set: a field left empty in o clears an earlier override.
  runOverrides() = o;
  onChanged.raise();
}

const char* ParentSettings::AssistName(EAssistLevel level) {
  switch (level) {
    case EAssistLevel::Easier: return "easier";
    case EAssistLevel::Easiest: return "easiest";
    default: return "standard";
  }
}

// Leaves out untouched when no name matches. The names come from AssistName, so both directions
// stay in step.
bool ParentSettings::ParseAssist(const char* name, EAssistLevel& out) {
  for (EAssistLevel l : {EAssistLevel::Standard, EAssistLevel::Easier, EAssistLevel::Easiest})
    if (std::strcmp(name, AssistName(l)) == 0) {
      out = l;
      return true;
    }
  return false;
}

void ParentSettings::ResetForTests() {
  // Stored choices stay in the key-value store; only the overrides, the listeners and the network
  // switch are reset.
  runOverrides() = RunOverrides{};
  onChanged.clear();
  plat::NetworkSwitch::resetForTests();
}

}  // namespace Nuvra::Module::Core
