#pragma once

namespace plat {

class TypeRegistry;

// Lets scene and template files use "BoxCollider", "CircleCollider",
// "PolygonCollider" and "RigidBody" (and the enumeration "BodyType").
void registerPhysicsTypes(TypeRegistry& r);

}  // namespace plat
