#include "app/effects/IdleHandGuide.h"

#include <cmath>

#include "app/input/UserInput.h"
#include "platform/core/World.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace Nuvra {

void IdleHandGuide::onEnable() {
  idle_ = 0;
  played_ = false;
  if (plat::SceneObject* h = hand.get()) {
    handScale_ = h->localScale();
    h->setActive(false);
  }
  showing_ = false;
  press_ = plat::PointerInput::instance().pressed.connect([this](const plat::PointerPtr&) {
    idle_ = 0;
    played_ = true;
    Hide();
  });
}

void IdleHandGuide::onDisable() {
  press_.reset();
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

plat::SceneObject* IdleHandGuide::CurrentTarget() {
  if (plat::SceneObject* t = target.get()) return t->activeInHierarchy() ? t : nullptr;
  plat::SceneObject* p = targetParent.get();
  if (!p) return nullptr;
  plat::Rect view{-1e9f, -1e9f, 2e9f, 2e9f};  // no camera: anywhere
  if (plat::Camera* cam = plat::Camera::main()) view = cam->worldRect();
  // Only what can still be tapped: a found panda keeps its collider but not its touch area.
  auto usable = [&view](plat::SceneObject* c) {
    if (!c || !c->activeInHierarchy() || c->isDestroying() || !view.contains(c->position().xy())) return false;
    const plat::Collider* col = c->get<plat::Collider>();
    const auto* input = c->get<Nuvra::Module::Core::UserInput>();
    return col && col->enabled() && (!input || input->enabled());
  };
  // Keep pointing at the same one while it is there to tap.
  if (plat::SceneObject* last = picked_.get(); last && last->parent() == p && usable(last)) return last;
  // Else the one nearest the middle of the view.
  const plat::Vec2 mid{view.x + view.w / 2, view.y + view.h / 2};
  plat::SceneObject* best = nullptr;
  float bestDistance = 0;
  for (std::size_t i = 0; i < p->childCount(); ++i) {
    plat::SceneObject* c = p->child(i);
    if (!usable(c)) continue;
    const plat::Vec2 d = c->position().xy() - mid;
    const float distance = d.x * d.x + d.y * d.y;
    if (!best || distance < bestDistance) best = c, bestDistance = distance;
  }
  picked_ = plat::ObjectRef(best);
  return best;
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
  plat::Vec3 from = at;
  if (gesture == EGesture::Tap) {
    press = 1 - 0.12f * std::sin(phase * 3.14159265f);
  } else if (gesture == EGesture::Steer) {
    slide = std::sin(shownFor_ * 3.14159265f / (2 * tapTime)) * steerDistance;
  } else if (const plat::SceneObject* goal = dragTo.get(); goal && dragTime > 0) {
    // Carry, rest a moment where it goes, start again from the target.
    const float t = std::fmod(shownFor_, dragTime * 1.4f) / dragTime;
    const float k = t >= 1 ? 1 : t * t * (3 - 2 * t);
    const plat::Vec3 to = goal->position();
    from = {at.x + (to.x - at.x) * k, at.y + (to.y - at.y) * k, at.z};
  }
  const plat::Vec3 s{handScale_.x * press, handScale_.y * press, handScale_.z};
  h->setLocalScale(s);
  // The fingertip, not the picture's middle, goes to the point beside the target.
  const plat::Vec3 tip{from.x + offset.x + slide, from.y + offset.y, h->position().z};
  h->setPosition({tip.x - fingertip.x * s.x, tip.y - fingertip.y * s.y, tip.z});
}

}  // namespace Nuvra
