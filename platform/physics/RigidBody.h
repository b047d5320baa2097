#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;

namespace plat {

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

// Makes its object's colliders move: a dynamic body falls with gravity and is
// pushed by others, a kinematic one moves by its velocity only, a static one
// stays where its transform puts it. The physics writes the body's pose back
// to the object after each step.
class RigidBody final : public Component {
 public:
  BodyType bodyType() const { return type_; }
  void setBodyType(BodyType type);
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale);
  bool fixedRotation() const { return fixedRotation_; }
  void setFixedRotation(bool fixed);
  // Slows the body down over time (air drag); 0 = none.
  float linearDamping() const { return linearDamping_; }
  void setLinearDamping(float d);
  float angularDamping() const { return angularDamping_; }
  void setAngularDamping(float d);
  // A mass above 0 replaces the one its colliders' areas and densities give.
  float massOverride() const { return massOverride_; }
  void setMassOverride(float mass);

  // World units per second; kept while the body is not in the world.
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void setAngularVelocity(float degPerSecond);
  float mass() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Physics;
  b2Body* body() const;
  BodyType type_ = BodyType::Dynamic;
  float gravityScale_ = 1.0f;
  bool fixedRotation_ = false;
  float linearDamping_ = 0;
  float angularDamping_ = 0.05f;
  float massOverride_ = 0;
  Vec2 velocity_{};
  float angularVelocity_ = 0;
  int slot_ = -1;
};

}  // namespace plat
