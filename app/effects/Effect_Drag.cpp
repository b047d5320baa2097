/*
 * Follows the held pointer frame by frame and scatters short-lived sprites between its previous
 * and present positions. _beginPos keeps the previous position, with {0, 0} standing for no stroke
 * yet, while _createStatus blocks new particles until CPause clears it. A release only sets a
 * flag, which the next onFrame turns into the end of the stroke and a single delayed destruction.
 */
#include "app/effects/Effect_Drag.h"

#include <cmath>

#include "app/parents/CalmMotion.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/PointerInput.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tweens.h"

namespace Nuvra {

namespace {
// A touch counts whatever its id; among mouse buttons only id 0 does.
bool isPrimary(const plat::PointerAction& p) { return p.isTouch() || (p.isMouseButton() && p.id == 0); }
}  // namespace

void Effect_Drag::onEnable() {
  // A pause cut short by a disable never switched itself off.
  _createStatus = false;
  released_ = plat::PointerInput::instance().released.connect([this](const plat::PointerPtr& p) {
    if (p && isPrimary(*p)) releasedThisFrame_ = true;
  });
}

void Effect_Drag::onDisable() {
  // The handler captures this, so it must not stay connected while the component is disabled.
  released_.reset();
}

void Effect_Drag::onFrame() {
  if (releasedThisFrame_) {
    releasedThisFrame_ = false;
    _beginPos = {0, 0};
    // One countdown only: a new press during the wait still draws a trail but does not put off the
    // end.
    if (!destroying_) {
      destroying_ = true;
      startSequence(CDestroyLater());
    }
    return;
  }
  const plat::PointerAction* held = nullptr;
  for (const auto& p : plat::PointerInput::instance().activePointers())
    if (p && p->isDown && isPrimary(*p)) {
      held = p.get();
      break;
    }
  if (!held) return;

  const plat::Vec2 pointer = held->position;
  const float d = std::fabs(_beginPos.x - pointer.x) + std::fabs(_beginPos.y - pointer.y);
  const int steps = static_cast<int>(d);
  // Slow movement waits longer between batches: a summed move of 5 pixels gives 0.08 s, 6 gives
  // 0.04 s and 8 gives 0.01 s. A move of 200 sets _distanceValue to 5.
  _interval = steps <= 5 ? 0.08f : steps <= 7 ? 0.04f : 0.01f;
  _distanceValue = std::max(1, plat::toIntClamped(d * 0.025f));
  // The first frame of a stroke has no previous position, so it makes no particles.
  if (_beginPos == plat::Vec2{0, 0}) _beginPos = pointer;

  if (!_createStatus) {
    _createStatus = true;
    startSequence(CPause(_interval));
    if (!(_beginPos == pointer)) {
      const plat::Vec2 delta = _beginPos - pointer;
      const int n = Nuvra::Module::Core::CalmMotion::Particles(static_cast<int>(_distanceValue));
      for (int i = 0; i < n; ++i) CreateParticle(pointer, delta);
    }
  }
  // Updated during a pause too, so the next batch spans just the last frame's movement, not the
  // whole pause.
  _beginPos = pointer;
}

void Effect_Drag::CreateParticle(plat::Vec2 pointer, plat::Vec2 delta) {
  plat::World& w = world();
  plat::SceneObject* p = w.createInactiveObject("");
  // Each axis draws its own random share, so particles fill the rectangle between the two
  // positions. From {80, 40} to {100, 50}, x falls within 80 to 100 and y within 40 to 50.
  p->setPosition({pointer.x + delta.x * plat::Random::value(), pointer.y + delta.y * plat::Random::value(), 0});
  p->setParent(&object(), true);
  auto* s = p->add<plat::Sprite>();
  s->setPicture(_curSprite);
  s->sortingOrder = 9999;
  p->setActive(true);

  plat::localRotateTo(p, 360, 1).relative().loops(plat::kLoopForever, plat::LoopType::Incremental).link(p);
  const plat::Vec3 punch{static_cast<float>(plat::Random::range(-30, 30)), static_cast<float>(plat::Random::range(-30, 30)), 0};
  plat::punchPosition(p, punch, 0.75f, 2, 1).link(p);
  const plat::Vec3 strength{static_cast<float>(plat::Random::range(-100, 100)),
                            static_cast<float>(plat::Random::range(-100, 50)), 0};
  // The trail drifts; under calm motion it does not jitter.
  if (!Nuvra::Module::Core::CalmMotion::On()) plat::shakePosition(p, 2, strength, 1, 90, true).link(p);
  plat::ObjectRef ref(p);
  // This half-second shrink sets the particle's life; the spin above would never end by itself.
  plat::scaleTo(p, 0.0f, 0.5f).link(p).onComplete([ref] {
    if (plat::SceneObject* o = ref.get()) plat::World::current().destroy(o);
  });
}

plat::Task Effect_Drag::CPause(float s) {
  co_await plat::seconds(s);
  _createStatus = false;
}

plat::Task Effect_Drag::CDestroyLater() {
  co_await plat::seconds(DESTROY_DELAY);
  world().destroy(&object());
}

}  // namespace Nuvra
