/*
 * Stores the state and shows the picture for it, hiding the other.
 */
#include "modules/popup/corner/OnOffSwitch.h"

namespace Saporina {

void OnOffSwitch::SetEnabled(bool enable) {
  IsOn = enable;
  if (onObj) onObj->setActive(enable);
  if (offObj) offObj->setActive(!enable);
}

}  // namespace Saporina
