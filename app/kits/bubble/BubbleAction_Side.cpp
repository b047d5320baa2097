/*
 * Spawns bubbles at the left or right edge and sends them off by physics velocity. The two
 * Initialize methods store settings: Create reads the first set to place a copy of the template,
 * Move the second to aim it. Move works from the bubble's present position, so it must come after
 * Create.
 */
#include "app/kits/bubble/BubbleAction_Side.h"

#include <cmath>
#include <string>

#include "app/kits/bubble/Bubble.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneError.h"
#include "platform/tween/Tweens.h"

namespace Saporina {

void BubbleAction_Side::InitializeCreatePosition(float w, float minPosY, float maxPosY) {
  width = w;
  genMinPosY = minPosY;
  genMaxPosY = maxPosY;
}

void BubbleAction_Side::InitializeMovePosition(plat::Vec2 position, float speed, float deviation) {
  movePosition = position;
  moveSpeed = speed;
  speedDeviation = deviation;
}

Bubble* BubbleAction_Side::Create(plat::SceneObject& bubbleTemplate) {
  plat::Vec3 start{width, plat::Random::range(genMinPosY, genMaxPosY), bubbleTemplate.position().z};
  // About half of the draws start at the left: width 6 gives x = 6 or x = -6.
  if (plat::Random::range(0.0f, 1.0f) > 0.5f) start.x = -width;
  plat::Placement where;
  where.parent = bubbleTemplate.parent();
  where.position = start;
  plat::SceneObject* copy = nullptr;
  try {
    copy = plat::copyObject(bubbleTemplate, where);
  } catch (const plat::SceneError& e) {
    plat::Log::error(std::string("BubbleAction_Side: cannot copy the bubble template: ") + e.what());
    return nullptr;
  }
  copy->setActive(true);
  auto* bubble = copy->get<Bubble>();
  if (!bubble) {
    plat::Log::error("BubbleAction_Side: the bubble template has no Bubble");
    // A copy without a Bubble has no use here, so it is destroyed and the caller gets null.
    copy->world().destroy(copy);
  }
  return bubble;
}

void BubbleAction_Side::Move(Bubble& bubble) {
  plat::SceneObject& o = bubble.object();
  auto* rb = o.get<plat::RigidBody>();
  if (!rb) {
    plat::Log::error("BubbleAction_Side: " + o.name() + " has no rigid body to move it");
  } else {
    const plat::Vec3 p = o.position();
    plat::Vec2 dir{movePosition.x - p.x, movePosition.y - p.y};
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // A bubble already at the target gets a zero direction instead of a division by zero.
    dir = len > 0 ? plat::Vec2{dir.x / len, dir.y / len} : plat::Vec2{};
    // Speed 2 with deviation 0.5 gives 1.5 to 2.5.
    const float speed = moveSpeed + plat::Random::range(-speedDeviation, speedDeviation);
    rb->setVelocity({dir.x * speed, dir.y * speed});
  }
  // The bubble may pop before its time is up, so the delayed call holds a Ref and checks it.
  plat::Ref<Bubble> ref(&bubble);
  plat::delayedCall(LIFE_TIME, [ref] {
    if (Bubble* b = ref.get()) b->DestroyBubble();
  }).link(&o);
}

}  // namespace Saporina
