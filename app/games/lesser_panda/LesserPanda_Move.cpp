/*
 * Turns taps into walking time: a press refills energyToMove, onFrame spends it by moving the
 * target through bgConnection, and reaching the right bound triggers SuccessGame. Input stays off
 * from onCreate until Activate and goes off again on arrival. A delayed call then stops the
 * looping sound and completes the stage.
 */
#include "app/games/lesser_panda/LesserPanda_Move.h"

#include "app/camera/CameraController.h"
#include "app/effects/NuvraEffect.h"
#include "app/games/lesser_panda/LesserPandaSound.h"
#include "app/input/PointerExtensionMethod.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace Bramblecove {

using Nuvra::Module::Core::ConnectTargetToBG;

void LesserPanda_Move::onCreate() {
  if (auto* in = input.get()) {
    in->onPressed.add(this, &LesserPanda_Move::OnPressed);
    in->setEnabled(false);  // on when the stage starts
  } else {
    plat::Log::error("LesserPanda_Move " + object().path() + ": no touch area; only Move() walks");
  }
  plat::Sprite* sprite = bg.get();
  if (!sprite || !charactersParent) {
    plat::Log::error("LesserPanda_Move " + object().path() + ": needs its characters and background");
    return;
  }
  const float width = Nuvra::Module::Core::CameraController::DeviceCameraSize().x;
  bgConnection.emplace(charactersParent.get(), &sprite->object(), width, ConnectTargetToBG::BoundsOf(*sprite));
  // Its own member: the handler cannot outlive this.
  bgConnection->onBGStateChanged.add([this](EBGState s) {
    if (s == EBGState::RightBound) SuccessGame();
  });
}

void LesserPanda_Move::Activate() {
  GameBase::Activate();
  if (auto* in = input.get()) in->setEnabled(true);
  LesserPandaSound::Play("lets_go_fish");
  LesserPandaSound::Play("jump_loop");
  // Already at the right edge: no state change will ever come, so arrive now.
  if (bgConnection && bgConnection->State() == EBGState::RightBound) SuccessGame();
}

void LesserPanda_Move::OnPressed(const Nuvra::Module::Core::UserInputEventData& e) {
  if (e.pointer) {
    const auto p = Nuvra::Module::Core::PointerExtensionMethod::WrapPointer(e.pointer);
    if (auto* fx = Nuvra::NuvraEffect::Instance()) fx->ShowBling(p.worldPosition, 1.2f, 1.7f, 0, 1);
  }
  // Set, not added: five quick taps still leave one second of walking, counted from the last one.
  energyToMove = 1;
}

void LesserPanda_Move::onFrame() {
  if (energyToMove <= 0 || !bgConnection) return;
  const float dt = world().time.deltaTime;
  // Energy is counted in seconds, so at moveSpeed 2 one tap passes about 2 units to MoveTarget at
  // any frame rate. The last frame moves by its whole dt even if less energy was left.
  energyToMove -= dt;
  bgConnection->MoveTarget(dt * moveSpeed);
}

void LesserPanda_Move::SuccessGame() {
  // Both Activate and the state handler can get here; the flag keeps completion from being
  // scheduled twice.
  if (arrived_) return;
  arrived_ = true;
  if (auto* in = input.get()) in->setEnabled(false);
  // 100 seconds of energy outlast the 3 second delay, so onFrame keeps the walk going without
  // taps.
  energyToMove = ARRIVED_ENERGY;
  plat::Ref<LesserPanda_Move> self(this);
  plat::delayedCall(COMPLETE_DELAY, [self] {
    if (!self) return;
    LesserPandaSound::Stop("jump_loop");
    self->Complete();
  }).link(&object());
}

}  // namespace Bramblecove
