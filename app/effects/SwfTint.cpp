/*
 * Sets a random tint once at creation; without a clip or any colours the tint stays as it was.
 */
#include "app/effects/SwfTint.h"

#include "app/util/NuvraExtensionMethod.h"
#include "platform/clip/FrameClip.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

void SwfTint::onCreate() {
  plat::FrameClip* clip = object().get<plat::FrameClip>();
  if (!clip || colorList.empty()) return;
  clip->setTint(NuvraExtensionMethod::SelectRandom(colorList));
}

}  // namespace Nuvra::Module::Core
