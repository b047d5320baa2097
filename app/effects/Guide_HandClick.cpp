/*
 * Plays a hand press as a tween sequence, either looping forever or once; both forms share the
 * same press, and the one-shot then ends through a callback.
 */
#include "app/effects/Guide_HandClick.h"

#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Core {

void Guide_HandClick::AppendPress(plat::TweenSequence& seq, plat::SceneObject* hand) {
  seq.append(plat::scaleTo(hand, animScale, animTime / 2)).append(plat::scaleTo(hand, 1.0f, animTime / 2));
}

void Guide_HandClick::ClickLoop() {
  plat::TweenSequence& seq = NewSequence();
  plat::SceneObject* hand = icon.get();
  if (!hand) return;
  hand->setActive(true);
  isActionPlaying = true;
  AppendPress(seq, hand);
  seq.loops(plat::kLoopForever);
}

void Guide_HandClick::Click() {
  plat::TweenSequence& seq = NewSequence();
  plat::SceneObject* hand = icon.get();
  if (!hand) return;
  hand->setActive(true);
  isActionPlaying = true;
  AppendPress(seq, hand);
  // The Ref is resolved when the press ends, so a guide gone by then is skipped.
  plat::Ref<Guide_HandClick> self(this);
  seq.appendCallback([self] {
    if (Guide_HandClick* g = self.get()) g->EndOneShot(g->icon.get());
  });
}

}  // namespace Nuvra::Module::Core
