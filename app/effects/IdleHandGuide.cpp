#include "app/effects/IdleHandGuide.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider.h"

namespace Nuvra {

void IdleHandGuide::onEnable() {
  idle_ = 0;
  played_ = false;
  if (plat::SceneObject* h = hand.get()) {
    handScale_ = h->localScale();
    h->setActive(false);
  }
  showing_ = false;
  plat::Ref<IdleHandGuide> self(this);
  pressToken_ = plat::PointerInput::instance().pressed.add([self](const plat::PointerPtr&) {
    if (IdleHandGuide* g = self.get()) {
      g->idle_ = 0;
      g->played_ = true;
      g->Hide();
    }
  });
}

void IdleHandGuide::onDisable() {
  plat::PointerInput::instance().pressed.remove(pressToken_);
  pressToken_ = 0;
  Hide();
}

void IdleHandGuide::Hide() {
  if (!showing_) return;
  showing_ = false;
  if (plat::SceneObject* h = hand.get()) {
    h->setLocalScale(handScale_);
    h->setActive(false);
  }
}

plat::SceneObject* IdleHandGuide::CurrentTarget() const {
  if (plat::SceneObject* t = target.get()) return t->activeInHierarchy() ? t : nullptr;
  if (plat::SceneObject* p = targetParent.get())
    for (std::size_t i = 0; i < p->childCount(); ++i)
      if (plat::SceneObject* c = p->child(i); c->activeInHierarchy() && !c->isDestroying() && c->get<plat::Collider>())
        return c;
  return nullptr;
}

void IdleHandGuide::onFrame() {
  plat::SceneObject* h = hand.get();
  if (!h) return;
  const float dt = world().time.deltaTime;
  plat::SceneObject* t = CurrentTarget();
  if (!showing_) {
    idle_ += dt;
    if (!t || idle_ < (played_ ? againTime : idleTime)) return;
    showing_ = true;
    shownFor_ = 0;
    h->setActive(true);
  } else if (!t) {
    Hide();
    return;
  }
  shownFor_ += dt;
  const plat::Vec3 at = t->position();
  // A half-sine press or a slow slide, worked out from the time shown: nothing to allocate.
  const float phase = tapTime > 0 ? std::fmod(shownFor_, tapTime) / tapTime : 0;
  float press = 1, slide = 0;
  if (gesture == EGesture::Tap) press = 1 - 0.12f * std::sin(phase * 3.14159265f);
  else slide = std::sin(shownFor_ * 3.14159265f / (2 * tapTime)) * steerDistance;
  const plat::Vec3 s{handScale_.x * press, handScale_.y * press, handScale_.z};
  h->setLocalScale(s);
  // The fingertip, not the picture's middle, goes to the point beside the target.
  const plat::Vec3 tip{at.x + offset.x + slide, at.y + offset.y, h->position().z};
  h->setPosition({tip.x - fingertip.x * s.x, tip.y - fingertip.y * s.y, tip.z});
}

}  // namespace Nuvra
