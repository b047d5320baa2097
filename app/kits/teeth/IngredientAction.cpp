/*
 * Chains three tweens through events: a finished tween raises its event, and the handlers wired to
 * moveEnd and jumpEnd begin the next step, while fallEnd is left to listeners. AnimStart stores
 * the three targets and sets the chain off. A target is read when its step begins, so changing one
 * in mid-flight still affects the steps to come.
 */
#include "app/kits/teeth/IngredientAction.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Saporina::Hamburger {

void IngredientAction::onStart() { EnsureWired(); }

void IngredientAction::EnsureWired() {
  // Both onStart and AnimStart come here; without the flag the handlers would be added twice and a
  // single moveEnd would start two jumps.
  if (wired_) return;
  wired_ = true;
  if (!anim) anim = plat::Ref<SimpleSwfAnimationSwitcher>(object().get<SimpleSwfAnimationSwitcher>());
  // Its own events: the handlers cannot outlive it.
  moveEnd.add([this] { Jump(); });
  jumpEnd.add([this] { Fall(); });
}

void IngredientAction::AnimStart(plat::Vec2 center, plat::Vec2 jump, plat::Vec2 end) {
  // A caller may start the flight in the frame the ingredient was made.
  EnsureWired();
  centerPosition = center;
  jumpPosition = jump;
  burgerEndPosition = end;
  Move();
}

void IngredientAction::PlayIfExists(const char* name) {
  if (SimpleSwfAnimationSwitcher* a = anim.get())
    if (a->IsAnimationExist(name)) a->Play(name);
}

void IngredientAction::Move() {
  if (SimpleSwfAnimationSwitcher* a = anim.get()) a->Play("Move");
  plat::SceneObject& o = object();
  plat::Ref<IngredientAction> self(this);
  // The z of the object is kept, since the targets carry just x and y.
  plat::moveTo(&o, {centerPosition.x, centerPosition.y, o.position().z}, MOVE_TIME).tag(&o).onComplete([self] {
    if (IngredientAction* a = self.get()) a->moveEnd.raise();
  });
}

void IngredientAction::Jump() {
  PlayIfExists("Jump");
  plat::SceneObject& o = object();
  plat::Ref<IngredientAction> self(this);
  plat::jumpTo(&o, {jumpPosition.x, jumpPosition.y, o.position().z}, JUMP_HEIGHT, 1, JUMP_TIME).tag(&o).onComplete([self] {
    if (IngredientAction* a = self.get()) a->jumpEnd.raise();
  });
}

void IngredientAction::Fall() {
  PlayIfExists("Fall");
  plat::SceneObject& o = object();
  plat::Ref<IngredientAction> self(this);
  plat::moveTo(&o, {burgerEndPosition.x, burgerEndPosition.y, o.position().z}, FALL_TIME).tag(&o).onComplete([self] {
    if (IngredientAction* a = self.get()) a->fallEnd.raise();
  });
}

}  // namespace Saporina::Hamburger
