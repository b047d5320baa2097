/*
 * Carries a hand along a list of stops with one tween sequence. Both the loop and the one-shot
 * build the same path; the loop then hides the hand and waits loopDelay, while the one-shot hands
 * over to EndOneShot.
 */
#include "app/effects/Guide_HandDrag.h"

#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Core {

void Guide_HandDrag::CollectStops() {
  dest.clear();
  if (plat::SceneObject* parent = destinationParent.get()) {
    dest.reserve(parent->childCount());
    for (std::size_t i = 0; i < parent->childCount(); ++i) dest.emplace_back(parent->child(i));
  }
}

void Guide_HandDrag::OnBeginPlay() { CollectStops(); }

void Guide_HandDrag::AppendPath(plat::TweenSequence& seq, plat::SceneObject* hand) {
  plat::ObjectRef handRef(hand);
  plat::ObjectRef first = dest.empty() ? plat::ObjectRef{} : dest.front();
  // The hand jumps to the first stop rather than moving there, which also brings it back to the
  // start on each round of the loop.
  seq.appendCallback([handRef, first] {
    plat::SceneObject* h = handRef.get();
    if (!h) return;
    h->setActive(true);
    if (plat::SceneObject* d0 = first.get()) h->setPosition(d0->position());
  });
  seq.appendInterval(moveStartDelay);
  // With three stops this gives start delay, move, interval, move, end delay: the interval falls
  // only between moves. Stop positions are read now, as the sequence is built.
  for (std::size_t i = 1; i < dest.size(); ++i) {
    if (i > 1 && moveIntervalTime > 0) seq.appendInterval(moveIntervalTime);
    plat::SceneObject* stop = dest[i].get();
    if (stop) seq.append(plat::moveTo(hand, stop->position(), moveTime));
  }
  seq.appendInterval(moveEndDelay);
}

void Guide_HandDrag::DragLoop() {
  plat::TweenSequence& seq = NewSequence();
  plat::SceneObject* hand = icon.get();
  if (!hand) return;
  // Covers a play that comes before OnBeginPlay has collected the stops.
  if (dest.empty()) CollectStops();
  isActionPlaying = true;
  AppendPath(seq, hand);
  plat::ObjectRef handRef(hand);
  seq.appendCallback([handRef] { SetShown(handRef, false); });
  seq.appendInterval(loopDelay);
  seq.loops(plat::kLoopForever);
}

void Guide_HandDrag::Drag() {
  plat::TweenSequence& seq = NewSequence();
  plat::SceneObject* hand = icon.get();
  if (!hand) return;
  if (dest.empty()) CollectStops();
  isActionPlaying = true;
  AppendPath(seq, hand);
  plat::Ref<Guide_HandDrag> self(this);
  seq.appendCallback([self] {
    if (Guide_HandDrag* g = self.get()) g->EndOneShot(g->icon.get());
  });
}

}  // namespace Nuvra::Module::Core
