#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace Nuvra {

// A hand that shows a child what to do once they have done nothing for a while,
// and again each time they stop: it points at its target from below and to the
// side, so the target stays in sight, and taps (or slides to and fro, for
// something to steer, or carries it to where it goes, for something to drag).
// Any press hides it. It lives with its stage: it runs
// only while its object is active, and the stage's end takes it away.
class IdleHandGuide : public plat::Component {
 public:
  enum class EGesture : int { Tap = 0, Steer = 1, Drag = 2 };

  plat::ObjectRef hand;          // the hand picture, hidden until it is needed
  plat::ObjectRef target;  // what it points at,
  // or: an active child with a collider of this, in the view, nearest its middle
  // (things that come and go)
  plat::ObjectRef targetParent;
  // Where the fingertip rests, from the target's middle: beside it, not on it.
  plat::Vec2 offset{0.45f, -0.55f};
  // The fingertip in the hand's own units (the shipped picture points up and a little left).
  plat::Vec2 fingertip{-0.3f, 1.04f};
  EGesture gesture = EGesture::Tap;
  float steerDistance = 1.5f;  // Steer: how far the hand slides each way
  plat::ObjectRef dragTo;      // Drag: where the hand carries the target to, again and again
  float dragTime = 1.2f;       // Drag: one carry, before a short rest and the next
  float idleTime = 3;          // idle seconds before it first shows
  float againTime = 5;         // idle seconds before it shows again after the child has played
  float tapTime = 0.7f;        // one press down and up

  bool IsShowing() const { return showing_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  plat::SceneObject* CurrentTarget();
  void Hide();
  plat::Connection press_;
  float idle_ = 0, shownFor_ = 0;
  bool showing_ = false, played_ = false;
  plat::Vec3 handScale_{1, 1, 1};
  plat::ObjectRef picked_;
};

}  // namespace Nuvra
