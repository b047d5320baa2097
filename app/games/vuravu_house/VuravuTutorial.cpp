/*
 * Animates a pointing hand that follows a target, either pulsing to ask for a tap or gliding to a
 * goal to ask for a drag. Both gestures share seq_, so each kills the old one before starting its
 * own.
 */
#include "app/games/vuravu_house/VuravuTutorial.h"

#include "platform/tween/Tweens.h"

namespace Bramblecove {

void VuravuTutorial::onFrame() {
  if (plat::SceneObject* target = followTarget.get()) object().setPosition(target->position());
}

// A drag may have left the hand anywhere along its path, so it is put back at startPosition before
// it pulses.
void VuravuTutorial::ShowClick() {
  plat::SceneObject* h = hand.get();
  if (h) h->setLocalPosition(startPosition);
  TweenKill();
  gesture_ = EGesture::Click;
  if (!h) return;
  seq_ = plat::sequence()
             .append(plat::scaleTo(h, CLICK_SMALL, CLICK_TIME))
             .append(plat::scaleTo(h, CLICK_BIG, CLICK_TIME))
             .loops(plat::kLoopForever, plat::LoopType::Yoyo)
             .link(&object());
}

void VuravuTutorial::ShowDrag() {
  TweenKill();
  gesture_ = EGesture::Drag;
  plat::SceneObject* h = hand.get();
  plat::SceneObject* goal = dragGoal.get();
  if (!h || !goal) return;
  // Handles, not pointers: the callback may outlive either object.
  const plat::ObjectRef handRef(h);
  const plat::Vec3 rest = startPosition;
  // The goal's position is read once here, so a goal that moves later is not followed until the
  // next ShowDrag.
  seq_ = plat::sequence()
             .append(plat::moveTo(h, goal->position(), DRAG_TIME))
             .appendCallback([handRef, rest] {
               if (plat::SceneObject* o = handRef.get()) o->setLocalPosition(rest);
             })
             .delay(DRAG_DELAY)
             .loops(plat::kLoopForever, plat::LoopType::Restart)
             .link(&object());
}

void VuravuTutorial::TweenKill() {
  if (seq_.active()) seq_.kill();
  seq_ = {};
}

void VuravuTutorial::onDestroy() { TweenKill(); }

}  // namespace Bramblecove
