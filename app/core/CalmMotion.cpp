/*
 * Tones down timings and particle counts while ParentSettings::CalmMotion() is true, asking it at
 * every call, and tallies shakes and flashes in process-wide counters.
 */
#include "app/core/CalmMotion.h"

#include <cmath>

#include "app/core/ParentSettings.h"

namespace Nuvra::Module::Core {

namespace {
int shakes = 0, flashes = 0;
}

bool CalmMotion::On() { return ParentSettings::CalmMotion(); }

float CalmMotion::Transition(float seconds) { return On() ? seconds * TRANSITION_FACTOR : seconds; }

// Halves rounding up, so a burst never drops to nothing: 5 gives 3, 2 gives 1.
int CalmMotion::Particles(int count) {
  if (!On() || count <= 1) return count;
  return (count + 1) / 2;
}

float CalmMotion::Particles(float count) {
  if (!On() || !(count > 1)) return count;
  return std::ceil(count / 2);
}

void CalmMotion::CountShake() { ++shakes; }
void CalmMotion::CountFlash() { ++flashes; }
int CalmMotion::Shakes() { return shakes; }
int CalmMotion::Flashes() { return flashes; }
void CalmMotion::ResetForTests() { shakes = flashes = 0; }

}  // namespace Nuvra::Module::Core
