/*
 * Starts a relative walk and, alongside it, a timer that completes the stage.
 */
#include "app/games/crocodile_bus/CrocodileBus_Walk.h"

#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

namespace Bramblecove {

void CrocodileBus_Walk::Activate() {
  GameBase::Activate();
  if (plat::SceneObject* c = crocodile.get())
    plat::moveTo(c, {WALK_DISTANCE, 0, 0}, WALK_TIME).relative().tag(c);
  else
    plat::Log::error("CrocodileBus_Walk " + object().path() + ": no crocodile");
  // Runs without a crocodile too, so a scene lacking one still moves on.
  startSequence(CComplete());
}

plat::Task CrocodileBus_Walk::CComplete() {
  co_await plat::seconds(COMPLETE_DELAY);
  Complete();
}

}  // namespace Bramblecove
