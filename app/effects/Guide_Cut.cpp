/*
 * Slides a mask to act out a cut, once or in a loop. Both forms build their sequence from
 * AppendTravel and differ in distance and in how the icon is handled.
 */
#include "app/effects/Guide_Cut.h"

#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Core {

void Guide_Cut::AppendTravel(plat::TweenSequence& seq, plat::SceneObject* maskObj, float by, bool showIcon) {
  plat::ObjectRef iconRef = icon, maskRef(maskObj);
  // The move is relative, so each pass must first put the mask back at height; otherwise a loop
  // would drift further by -2 * height every round.
  seq.appendCallback([iconRef, maskRef, showIcon] {
    if (showIcon) SetShown(iconRef, true);
    if (plat::SceneObject* m = maskRef.get()) m->setLocalPosition({0, height, 0});
  });
  seq.appendInterval(moveStartDelay);
  seq.append(plat::localMoveYTo(maskObj, by, moveTime).relative());
  seq.appendInterval(moveEndDelay);
}

void Guide_Cut::PlayLoop() {
  plat::TweenSequence& seq = NewSequence();
  plat::SceneObject* m = mask.get();
  // Without a mask the previous sequence is already killed and isActionPlaying stays false.
  if (!m) return;
  isActionPlaying = true;
  AppendTravel(seq, m, -2 * height, true);
  plat::ObjectRef iconRef = icon;
  seq.appendCallback([iconRef] { SetShown(iconRef, false); });
  seq.appendInterval(loopDelay);
  seq.loops(plat::kLoopForever);
}

void Guide_Cut::Play() {
  plat::TweenSequence& seq = NewSequence();
  plat::SceneObject* m = mask.get();
  if (!m) return;
  SetShown(icon, true);
  isActionPlaying = true;
  AppendTravel(seq, m, 2 * height, false);
  plat::Ref<Guide_Cut> self(this);
  seq.appendCallback([self] {
    if (Guide_Cut* g = self.get()) g->EndOneShot(g->icon.get());
  });
}

}  // namespace Nuvra::Module::Core
