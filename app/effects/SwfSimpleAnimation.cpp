/*
 * Switches the object's visibility and its clip together; an object without a player is still
 * shown or hidden.
 */
#include "app/effects/SwfSimpleAnimation.h"

#include "platform/clip/ClipController.h"
#include "platform/clip/FrameClip.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

plat::ClipController* SwfSimpleAnimation::Player() const { return object().get<plat::ClipController>(); }
plat::FrameClip* SwfSimpleAnimation::Clip() const { return object().get<plat::FrameClip>(); }

void SwfSimpleAnimation::Play() {
  object().setActive(true);
  if (plat::ClipController* p = Player()) p->gotoAndPlay(0);
}

void SwfSimpleAnimation::Stop() {
  object().setActive(false);
  // The jump to frame 0 comes after hiding, so it does not show on screen.
  if (plat::ClipController* p = Player()) p->gotoAndStop(0);
}

}  // namespace Nuvra::Module::Core
