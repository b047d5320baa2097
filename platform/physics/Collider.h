#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

class b2Fixture;

namespace plat {

// A 2D shape on a scene object, solid or a trigger (a trigger is found by the
// queries but pushes nothing). It takes part while it is enabled and its
// object is active; moving the object moves it. Without a RigidBody on the
// same object its body is static.
class Collider : public Component {
 public:
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  // Shape centre relative to the object's origin, in the object's local units.
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  float density() const { return density_; }
  void setDensity(float density);

  // World-space axis-aligned bounds of the shape as it stands now; empty while
  // the collider does not take part (disabled, inactive, degenerate shape).
  Rect2 bounds() const;
  // Whether the shape contains p (edges included).
  bool overlapPoint(Vec2 p) const;
  // True while it has a shape in the physics world.
  bool inWorld() const { return !fixtures_.empty(); }

  // Receives the shapes of a collider in its object's local frame, already
  // multiplied by the object's world scale.
  class ShapeSink {
   public:
    virtual ~ShapeSink() = default;
    // A convex polygon of 3..8 points, either winding.
    virtual void polygon(const Vec2* points, int count) = 0;
    virtual void circle(Vec2 center, float radius) = 0;
  };

 protected:
  virtual void buildShapes(Vec2 scale, ShapeSink& sink) const = 0;
  // Subclasses call this when their shape settings change.
  void shapeChanged();

  void onEnable() override;
  void onDisable() override;

 private:
  friend class Physics;
  bool trigger_ = false;
  Vec2 offset_{};
  float density_ = 1.0f;
  int slot_ = -1;  // body slot in Physics while in the world
  std::vector<b2Fixture*> fixtures_;
};

class BoxCollider final : public Collider {
 public:
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);

 protected:
  void buildShapes(Vec2 scale, ShapeSink& sink) const override;

 private:
  Vec2 size_{1, 1};
};

class CircleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);

 protected:
  void buildShapes(Vec2 scale, ShapeSink& sink) const override;

 private:
  float radius_ = 0.5f;
};

// Any simple polygon (convex or not, any number of points); concave or large
// ones are split into triangles.
class PolygonCollider final : public Collider {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);

 protected:
  void buildShapes(Vec2 scale, ShapeSink& sink) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

namespace physics_detail {
// Triangles (index triples) of a simple polygon by ear clipping; empty when
// the polygon has no area.
std::vector<int> triangulate(const std::vector<Vec2>& pts);
bool isConvex(const std::vector<Vec2>& pts);
}  // namespace physics_detail

}  // namespace plat
