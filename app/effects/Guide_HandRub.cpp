/*
 * Rubs a hand between two points with one tween sequence, looping or once; both forms show the
 * icon and share the same stroke, and the one-shot then ends through a callback.
 */
#include "app/effects/Guide_HandRub.h"

#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Core {

// Appends nothing and returns false unless both ends exist. With animTime 1, each way takes 0.5 s.
bool Guide_HandRub::AppendStroke(plat::TweenSequence& seq, plat::SceneObject* hand) {
  plat::SceneObject* a = dest1.get();
  plat::SceneObject* b = dest2.get();
  if (!a || !b) return false;
  plat::ObjectRef handRef(hand), aRef(a);
  // Puts the hand on dest1 before the stroke, wherever it stood when play began.
  seq.appendCallback([handRef, aRef] {
    if (plat::SceneObject* h = handRef.get())
      if (plat::SceneObject* d = aRef.get()) h->setPosition(d->position());
  });
  seq.append(plat::moveTo(hand, b->position(), animTime / 2));
  seq.append(plat::moveTo(hand, a->position(), animTime / 2));
  return true;
}

void Guide_HandRub::RubLoop() {
  plat::TweenSequence& seq = NewSequence();
  plat::SceneObject* hand = icon.get();
  if (!hand) return;
  hand->setActive(true);
  isActionPlaying = true;
  AppendStroke(seq, hand);
  seq.loops(plat::kLoopForever);
}

void Guide_HandRub::Rub() {
  plat::TweenSequence& seq = NewSequence();
  plat::SceneObject* hand = icon.get();
  if (!hand) return;
  hand->setActive(true);
  isActionPlaying = true;
  AppendStroke(seq, hand);
  plat::Ref<Guide_HandRub> self(this);
  seq.appendCallback([self] {
    if (Guide_HandRub* g = self.get()) g->EndOneShot(g->icon.get());
  });
}

}  // namespace Nuvra::Module::Core
