/*
 * Publishes the physics components to the type registry under string names, with each property
 * given as a getter and setter pair, so that generic code can read and write them without knowing
 * the C++ classes. Values go through the components' public methods and not their fields, so a
 * RigidBody setting written while its body exists also reaches Box2D. The three collider kinds
 * share one helper for their common properties, then add the one that gives their shape.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/TypeRegistry.h"

namespace plat {

namespace {
// Returns the builder it was given, so the caller can chain the shape's own property after the
// shared ones.
template <class C>
TypeBuilder<C>& colliderFields(TypeBuilder<C>& b) {
  // The word "template" is required because b's type depends on C; without it the "<" would parse
  // as less-than.
  b.template property<bool>("isTrigger", [](const C& c) { return c.isTrigger(); }, [](C& c, bool v) { c.setTrigger(v); })
      .template property<Vec2>("offset", [](const C& c) { return c.offset(); }, [](C& c, Vec2 v) { c.setOffset(v); })
      .template property<float>("density", [](const C& c) { return c.density(); }, [](C& c, float v) { c.setDensity(v); });
  return b;
}
}  // namespace

void registerPhysicsTypes(TypeRegistry& r) {
  r.enumeration<BodyType>("BodyType",
                          {{"Dynamic", BodyType::Dynamic}, {"Kinematic", BodyType::Kinematic}, {"Static", BodyType::Static}});

  // Needs a named variable: colliderFields takes a non-const reference, which cannot bind to a
  // temporary.
  auto box = r.component<BoxCollider>("BoxCollider");
  colliderFields(box).property<Vec2>(
      "size", [](const BoxCollider& c) { return c.size(); }, [](BoxCollider& c, Vec2 v) { c.setSize(v); });
  auto circle = r.component<CircleCollider>("CircleCollider");
  colliderFields(circle).property<float>(
      "radius", [](const CircleCollider& c) { return c.radius(); }, [](CircleCollider& c, float v) { c.setRadius(v); });
  auto polygon = r.component<PolygonCollider>("PolygonCollider");
  colliderFields(polygon).property<std::vector<Vec2>>(
      "points", [](const PolygonCollider& c) { return c.points(); },
      [](PolygonCollider& c, std::vector<Vec2> v) { c.setPoints(std::move(v)); });

  // "mass" maps to the override and not to RigidBody::mass(), so it reads 0 for a body whose mass
  // comes from its colliders.
  r.component<RigidBody>("RigidBody")
      .property<BodyType>("bodyType", [](const RigidBody& b) { return b.bodyType(); }, [](RigidBody& b, BodyType t) { b.setBodyType(t); })
      .property<float>("gravityScale", [](const RigidBody& b) { return b.gravityScale(); },
                       [](RigidBody& b, float v) { b.setGravityScale(v); })
      .property<bool>("fixedRotation", [](const RigidBody& b) { return b.fixedRotation(); },
                      [](RigidBody& b, bool v) { b.setFixedRotation(v); })
      .property<float>("linearDamping", [](const RigidBody& b) { return b.linearDamping(); },
                       [](RigidBody& b, float v) { b.setLinearDamping(v); })
      .property<float>("angularDamping", [](const RigidBody& b) { return b.angularDamping(); },
                       [](RigidBody& b, float v) { b.setAngularDamping(v); })
      .property<float>("mass", [](const RigidBody& b) { return b.massOverride(); },
                       [](RigidBody& b, float v) { b.setMassOverride(v); })
      .property<Vec2>("velocity", [](const RigidBody& b) { return b.velocity(); }, [](RigidBody& b, Vec2 v) { b.setVelocity(v); })
      .property<float>("angularVelocity", [](const RigidBody& b) { return b.angularVelocity(); },
                       [](RigidBody& b, float v) { b.setAngularVelocity(v); });
}

}  // namespace plat
