/*
 * Keeps a clip swinging by using its own stop signal: each stop flips the direction and starts the
 * next run.
 */
#include "app/effects/SwfYoyo.h"

#include "platform/clip/ClipController.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

void SwfYoyo::onStart() {
  plat::ClipController* player = object().get<plat::ClipController>();
  if (!player || token_ != 0) return;
  player_ = player;
  player->direction = plat::ClipDirection::Forward;
  // The clip has to stop at the end of each run, because that stop triggers the next one.
  player->setLoopMode(plat::ClipLoopMode::Once);
  token_ = player->stopped.add(this, [this] {
    plat::ClipController* p = player_.get();
    if (!p) return;
    p->direction = p->direction == plat::ClipDirection::Forward ? plat::ClipDirection::Backward
                                                                 : plat::ClipDirection::Forward;
    p->play(true);
  });
}

}  // namespace Nuvra::Module::Core
