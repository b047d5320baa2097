#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Ids.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

class b2World;
class b2Body;
class b2Fixture;

namespace plat {

class Collider;
class RigidBody;

// Axis-aligned rectangle in world units; empty when min > max.
struct Rect2 {
  Vec2 min{1, 1};
  Vec2 max{0, 0};
  bool empty() const { return min.x > max.x || min.y > max.y; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  Vec2 center() const { return (min + max) * 0.5f; }
  Vec2 size() const { return empty() ? Vec2{} : max - min; }
};

struct RayHit {
  Collider* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;  // from the ray's origin, in world units
};

// The 2D physics of one world: a Box2D world stepped in the world's
// beforeFrame with the scaled frame time, and the point and ray queries.
// Found with Physics::of(world); created on first use, owned by a hidden
// object of the persistent scene so it lives exactly as long as the world.
class Physics final : public WorldSystem {
 public:
  explicit Physics(World& world);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // The world's physics, created if it has none yet.
  static Physics& of(World& world);
  // The world's physics, or null.
  static Physics* find(World& world);

  Vec2 gravity() const;
  void setGravity(Vec2 g);

  // Every enabled collider (solid or trigger) whose shape contains p, in no
  // particular order. Appends to out, which is not cleared.
  void overlapPoint(Vec2 p, std::vector<Collider*>& out);
  std::vector<Collider*> overlapPoint(Vec2 p);

  // Every collider the ray crosses within maxDistance, nearest first; colliders
  // that contain the origin come first, at distance 0, ordered by depth (smaller
  // z first: nearer a camera looking down the depth axis). A zero direction
  // hits just the colliders containing the origin. Appends to out.
  void raycastAll(Vec2 origin, Vec2 direction, float maxDistance, std::vector<RayHit>& out);
  std::vector<RayHit> raycastAll(Vec2 origin, Vec2 direction, float maxDistance = kDefaultRayLength);

  // Brings every body to its object's present transform. Queries and steps do
  // this themselves; call it after moving objects if you read Box2D directly.
  void syncTransforms();

  void beforeFrame(World& world) override;

  b2World& box2d() { return *b2_; }
  std::size_t bodyCount() const { return liveBodies_; }

  static constexpr float kDefaultRayLength = 100000.0f;
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

 private:
  friend class Collider;
  friend class RigidBody;

  // One Box2D body per object that has running colliders or a rigid body.
  struct BodySlot {
    b2Body* body = nullptr;
    ObjectId object;
    ComponentId rigidBody;            // none: the body is static
    std::vector<ComponentId> colliders;
    int watch = -1;                   // its entry in watched_
    Vec3 syncedScale{1, 1, 1};
  };
  // The transform walk before every query reads only this dense list.
  struct Watched {
    // Safe to keep: a slot is released from its components' onDisable, which
    // always runs before their object goes.
    SceneObject* object;
    // The object's transformVersion the body was last brought to (or wrote).
    std::uint32_t version;
    int slot;
  };

  int acquireBody(SceneObject& obj);
  void releaseBodyIfUnused(int slot);
  void syncSlot(int slot);
  void rebuildColliders(int slot);
  void applyBodyType(int slot);
  void applyMass(int slot);
  BodySlot* slot(int index) { return index >= 0 && index < static_cast<int>(slots_.size()) ? &slots_[index] : nullptr; }

  // Hooks for components.
  void attachCollider(Collider& c);
  void detachCollider(Collider& c);
  void attachRigidBody(RigidBody& rb);
  void detachRigidBody(RigidBody& rb);
  b2Body* bodyOf(int slot);

  World& world_;
  std::unique_ptr<b2World> b2_;
  std::vector<BodySlot> slots_;
  std::vector<Watched> watched_;
  std::uint64_t syncedEpoch_ = 0;
  std::vector<int> freeSlots_;
  std::unordered_map<ObjectId, int> slotOfObject_;
  std::size_t liveBodies_ = 0;
  std::vector<Collider*> scratchColliders_;
};

namespace physics_detail {
// Box2D user data holds handles, never pointers to our objects.
std::uintptr_t pack(SlotId id);
ComponentId unpackComponent(std::uintptr_t v);
ObjectId unpackObject(std::uintptr_t v);
}  // namespace physics_detail

}  // namespace plat
