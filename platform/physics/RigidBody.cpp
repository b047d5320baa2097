/*
 * Keeps each setting in the component's own field and, while a Box2D body exists, passes it on to
 * that body as well. Setters store the field first, so a value set with no body is kept.
 * Velocities are read from the live body when there is one, since the simulation changes them.
 */
#include "platform/physics/RigidBody.h"

#include <box2d/box2d.h>

#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace plat {

// Looked up on each call instead of keeping a pointer; the result can be null, so callers test it.
b2Body* RigidBody::body() const {
  if (slot_ < 0) return nullptr;
  Physics* p = Physics::find(world());
  return p ? p->bodyOf(slot_) : nullptr;
}

void RigidBody::onEnable() { Physics::of(world()).attachRigidBody(*this); }

void RigidBody::onDisable() {
  // Uses find and not of, because disabling must not create a physics world just to detach from
  // it.
  if (Physics* p = Physics::find(world())) p->detachRigidBody(*this);
}

void RigidBody::setBodyType(BodyType type) {
  type_ = type;
  if (slot_ >= 0)
    if (Physics* p = Physics::find(world())) p->applyBodyType(slot_);
}

void RigidBody::setGravityScale(float scale) {
  gravityScale_ = scale;
  if (b2Body* b = body()) b->SetGravityScale(scale);
}

void RigidBody::setFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (b2Body* b = body()) b->SetFixedRotation(fixed);
}

void RigidBody::setLinearDamping(float d) {
  linearDamping_ = d;
  if (b2Body* b = body()) b->SetLinearDamping(d);
}

void RigidBody::setAngularDamping(float d) {
  angularDamping_ = d;
  if (b2Body* b = body()) b->SetAngularDamping(d);
}

void RigidBody::setMassOverride(float mass) {
  massOverride_ = mass;
  if (slot_ >= 0)
    if (Physics* p = Physics::find(world())) p->applyMass(slot_);
}

Vec2 RigidBody::velocity() const {
  if (b2Body* b = body()) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
  return velocity_;
}

void RigidBody::setVelocity(Vec2 v) {
  velocity_ = v;
  if (b2Body* b = body()) b->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float RigidBody::angularVelocity() const {
  // Box2D works in radians per second: 180 set here goes to the body as about 3.14 and is turned
  // back on reading.
  if (b2Body* b = body()) return b->GetAngularVelocity() * kRad2Deg;
  return angularVelocity_;
}

void RigidBody::setAngularVelocity(float degPerSecond) {
  angularVelocity_ = degPerSecond;
  if (b2Body* b = body()) b->SetAngularVelocity(degPerSecond * kDeg2Rad);
}

float RigidBody::mass() const {
  if (b2Body* b = body()) return b->GetMass();
  return 0;
}

}  // namespace plat
