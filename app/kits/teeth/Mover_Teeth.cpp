#include "app/kits/teeth/Mover_Teeth.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Core {

void Mover_Teeth::onStart() {
  if (started_) return;
  started_ = true;
  if (!moveBoundary) plat::Log::error("Mover_Teeth: no moveBoundary on " + object().name() + ", it wanders freely");
  startSequence(CMove());
}

void Mover_Teeth::onDisable() { plat::killTweens(&object()); }

bool Mover_Teeth::InsideBoundary(plat::Vec2 p) const {
  plat::Collider* b = moveBoundary.get();
  if (!b) return true;
  return b->bounds().contains(p);
}

plat::Vec2 Mover_Teeth::DrawInDisc(plat::Vec2 center, float radius) const {
  // sqrt keeps the draw uniform over the disc's area, not crowded at its middle.
  const float r = radius * std::sqrt(plat::Random::range(0.0f, 1.0f));
  const float a = plat::Random::range(0.0f, 2.0f * 3.14159265358979f);
  return {center.x + r * std::cos(a), center.y + r * std::sin(a)};
}

plat::Task Mover_Teeth::CMove() {
  plat::SceneObject& self = object();
  for (;;) {
    plat::Vec2 destination{};
    for (;;) {
      const plat::Vec3 here = self.position();
      ++destinationDraws_;
      destination = DrawInDisc({here.x, here.y}, moveRadius);
      if (InsideBoundary(destination)) break;
      co_await plat::nextFrame();
    }

    co_await plat::seconds(plat::Random::range(minWaitTimeToMove, maxWaitTimeToMove));

    // World points are taken into the parent's space, so a germ under a
    // moved or scaled parent still lands where it was aimed.
    auto toLocal = [&self](plat::Vec2 world) {
      const plat::Vec2 l = self.parent() ? self.parent()->inverseTransformPoint(world) : world;
      return plat::Vec3{l.x, l.y, self.localPosition().z};
    };
    const plat::Vec3 to = toLocal(destination);
    lastMoveType_ = static_cast<EMoveType>(plat::Random::range(0, 3));
    ++moveCount_;
    switch (lastMoveType_) {
      case EMoveType::Move:
        plat::localMoveTo(&self, to, moveTime).tag(&self);
        break;
      case EMoveType::Jump:
        plat::localJumpTo(&self, to, JUMP_HEIGHT, 1, moveTime).tag(&self);
        break;
      case EMoveType::RotateMove:
        plat::localMoveTo(&self, to, moveTime).tag(&self);
        plat::localRotateTo(&self, 180, moveTime / 2).loops(2, plat::LoopType::Incremental).tag(&self);
        break;
    }
    co_await plat::seconds(moveTime);

    // Bounded: a germ standing outside its boundary would otherwise draw
    // forever within one frame. Without a hit it stays in place.
    const plat::Vec3 here = self.position();
    bool found = false;
    plat::Vec2 drift{here.x, here.y};
    for (int i = 0; i < MAX_DRIFT_ATTEMPTS && !found; ++i) {
      const plat::Vec2 p = DrawInDisc({here.x, here.y}, moveRadius / 4);
      if (InsideBoundary(p)) {
        drift = p;
        found = true;
      }
    }
    const float idle = plat::Random::range(minIdleTime, maxIdleTime);
    if (found) plat::localMoveTo(&self, toLocal(drift), idle).tag(&self);
    co_await plat::seconds(idle);
  }
}

}  // namespace Nuvra::Module::Core
