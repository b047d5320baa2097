/*
 * Connects a teeth game to sounds, sparkles and the stage's ending. While enabled, it answers
 * hammer blows, touched germs and completion. Completion leads to a one-time celebration, after
 * which a timed sequence calls Complete().
 */
#include "app/games/crocodile_bus/CrocodileBus_Teeth.h"

#include "app/audio/AudioController.h"
#include "app/effects/NuvraEffect.h"
#include "app/effects/SwfSimpleAnimator.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "app/kits/teeth/TeethGame.h"
#include "platform/core/Log.h"

namespace Bramblecove {

using namespace Nuvra::Module::Core;

namespace {
void Sound(const char* key, bool stop = false) {
  if (AudioController* a = AudioController::Instance()) {
    if (stop) a->StopClipByKey(key);
    else a->PlayClipByKey(key);
  }
}
}  // namespace

void CrocodileBus_Teeth::onEnable() {
  TeethGame* game = teethGame.get();
  if (!game) {
    plat::Log::error("CrocodileBus_Teeth " + object().path() + ": no teeth game");
  } else {
    subscriptions_ += game->onHammerAction.connect([] { Sound("hammer"); });
    // The kit finds its spawner when it is created, which may come after this.
    if (auto* c = game->object().get<InteractableObjectController>())
      subscriptions_ += c->onObjTouch.connect([this](InteractableObject* germ) { OnGermTouched(germ); });
    subscriptions_ += game->onComplete.connect([this] { SuccessGame(); });
    // Cleaned before this stage listened (no germs at all): win now.
    if (game->IsComplete()) SuccessGame();
  }
  // Started even when there is no teeth game; onDisable stops it by the same key.
  Sound("germ");
}

void CrocodileBus_Teeth::onDisable() {
  // The handlers capture this, and onEnable connects them afresh, so keeping the old ones would
  // double each reaction.
  subscriptions_.reset();
  Sound("germ", true);
}

void CrocodileBus_Teeth::OnGermTouched(InteractableObject* germ) {
  if (!germ) return;
  const plat::Vec3 at = germ->object().position();
  Nuvra::NuvraEffect::Instance()->ShowBling({at.x, at.y}, 1.2f, 1.7f, 0, 1);
}

void CrocodileBus_Teeth::SuccessGame() {
  // Success can come from the event or from the check in onEnable, also after the stage is enabled
  // again. Only the first call may start the closing sequence.
  if (isSuccess_) return;
  isSuccess_ = true;
  Nuvra::NuvraEffect::Instance()->ShowTwinkleOnScreen();
  Sound("teeth_tovik");
  // The ribbon, and its word after Tovik's.
  Nuvra::NuvraEffect::Instance()->ShowPraise();
  for (const auto& c : characters)
    if (SwfSimpleAnimator* a = c.get()) a->Play("finish");
  startSequence(CComplete());
}

plat::Task CrocodileBus_Teeth::CComplete() {
  co_await plat::seconds(COMPLETE_DELAY);
  Complete();
}

}  // namespace Bramblecove
