/*
 * Scales effects by the calm-motion choice and keeps process-wide counters of the shakes and
 * flashes that callers report.
 */
#include "app/parents/CalmMotion.h"

#include <cmath>

#include "app/parents/ParentSettings.h"

namespace Nuvra::Module::Core {

namespace {
int calmShakes = 0, calmFlashes = 0;
}

bool CalmMotion::On() { return ParentSettings::CalmMotion(); }

float CalmMotion::Transition(float seconds) { return On() ? seconds * TRANSITION_FACTOR : seconds; }

int CalmMotion::Particles(int count) {
  // Rounds up: 5 becomes 3 and 2 becomes 1, while 0 and 1 pass through unchanged.
  if (!On() || count <= 1) return count;
  return (count + 1) / 2;
}

float CalmMotion::Particles(float count) {
  // The negated test also hands NaN back unchanged; 2.5 becomes ceil(1.25) = 2.
  if (!On() || !(count > 1)) return count;
  return std::ceil(count / 2);
}

void CalmMotion::CountShake() { ++calmShakes; }
void CalmMotion::CountFlash() { ++calmFlashes; }
int CalmMotion::Shakes() { return calmShakes; }
int CalmMotion::Flashes() { return calmFlashes; }
void CalmMotion::ResetForTests() { calmShakes = calmFlashes = 0; }

}  // namespace Nuvra::Module::Core
