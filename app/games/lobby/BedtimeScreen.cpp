/*
 * Creates the bedtime screen from its template and runs it until a parent lifts the limit. onStart
 * connects the parent button, starts the lullaby and begins an endless loop of sleepy and yawning
 * pictures. Passing the parent gate raises onLifted first and destroys the screen after, so
 * listeners run while it still exists.
 */
#include "app/games/lobby/BedtimeScreen.h"

#include "app/audio/SoundManager.h"
#include "app/parents/PlayBudget.h"
#include "app/input/CustomUIButton.h"
#include "modules/popup/lobby/Lobby.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace Bramblecove {

using Nuvra::Module::Core::PlayBudget;
using Nuvra::Module::Core::SoundManager;

// Returns null if the template is missing, cannot be instantiated or holds no BedtimeScreen, so
// callers must check the result.
BedtimeScreen* BedtimeScreen::Show(plat::SceneObject* parent) {
  auto t = plat::Resources::load<plat::Template>(TEMPLATE);
  if (!t) {
    plat::Log::error(std::string("the bedtime screen's template \"") + TEMPLATE + "\" is missing");
    return nullptr;
  }
  plat::SceneObject* obj = plat::instantiate(*t);
  if (!obj) return nullptr;
  if (parent) obj->setParent(parent, false);
  plat::Log::info("bedtime: the screen is shown; the games are put away until tomorrow");
  return obj->getInChildren<BedtimeScreen>(true);
}

void BedtimeScreen::onStart() {
  if (auto* b = parentBtn.get()) b->onComplete.add(this, &BedtimeScreen::OnClickParent);
  if (lullaby) SoundManager::Instance()->PlayBGM(lullaby.shared());
  startSequence(CNodOff());
}

void BedtimeScreen::onDisable() { yawning_ = false; }

plat::Task BedtimeScreen::CNodOff() {
  for (;;) {
    if (plat::Image* img = tovik.get()) img->setPicture(sleepySprite);
    yawning_ = false;
    co_await plat::realSeconds(SLEEPY_SECONDS);
    if (plat::Image* img = tovik.get()) {
      img->setPicture(yawnSprite);
      // A slow stretch with the yawn, nothing quick.
      plat::scaleTo(&img->object(), 1.06f, YAWN_SECONDS / 2).ease(plat::Ease::InOutSine).loops(2, plat::LoopType::Yoyo);
    }
    yawning_ = true;
    // The wait of 1.6 s matches the two stretch loops of 0.8 s each, up to 1.06 and back.
    co_await plat::realSeconds(YAWN_SECONDS);
  }
}

void BedtimeScreen::OnClickParent() {
  plat::Ref<BedtimeScreen> self(this);
  Nuvra::Module::Popup::Lobby::CreateParentGate(
      [self] {
        // Comes before the check on self, so the limit is lifted even if this screen has gone
        // while the gate was open.
        PlayBudget::LiftForToday();
        BedtimeScreen* s = self.get();
        if (!s) return;
        s->onLifted.raise();
        s->world().destroy(&s->object());
      },
      nullptr);
}

}  // namespace Bramblecove
