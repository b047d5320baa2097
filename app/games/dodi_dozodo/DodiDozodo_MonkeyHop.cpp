/*
 * Gives the body a fresh velocity at each landing; between landings physics carries it.
 */
#include "app/games/dodi_dozodo/DodiDozodo_MonkeyHop.h"

#include "platform/physics/RigidBody.h"

namespace Bramblecove {

void DodiDozodo_MonkeyHop::onFrame() {
  plat::RigidBody* body = object().get<plat::RigidBody>();
  if (!body) return;
  plat::Vec3 p = object().position();
  const plat::Vec2 v = body->velocity();
  // A body still rising is left alone, so one landing gives one take-off.
  if (p.y > groundY || v.y > 0) return;
  if (p.x <= minX) direction_ = 1;
  else if (p.x >= maxX) direction_ = -1;
  p.y = groundY;
  object().setPosition(p);
  body->setVelocity({direction_ * sideSpeed, jumpSpeed});
}

}  // namespace Bramblecove
