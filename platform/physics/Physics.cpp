/*
 * Keeps a Box2D world in step with the scene and runs point and ray queries on it. The colliders
 * and the rigid body of one object share a body slot, which is made on the first attach and freed
 * when the last of them detaches. Object transforms go into Box2D before each step and query, and
 * awake moving bodies write theirs back after the step. A stored transform version tells outside
 * moves from these write-backs. Box2D user data holds packed ids, looked up again in the world on
 * use.
 */
#include "platform/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace plat {

namespace physics_detail {
// The generation fills the upper 32 bits and the index the lower: generation 2 with index 5 gives
// 0x200000005. Bodies carry object ids this way and fixtures carry component ids.
std::uintptr_t pack(SlotId id) {
  static_assert(sizeof(std::uintptr_t) >= 8, "handles are packed into 64-bit user data");
  return (static_cast<std::uintptr_t>(id.generation) << 32) | id.index;
}
ComponentId unpackComponent(std::uintptr_t v) {
  ComponentId id;
  id.index = static_cast<std::uint32_t>(v & 0xffffffffu);
  id.generation = static_cast<std::uint32_t>(v >> 32);
  return id;
}
ObjectId unpackObject(std::uintptr_t v) {
  ObjectId id;
  id.index = static_cast<std::uint32_t>(v & 0xffffffffu);
  id.generation = static_cast<std::uint32_t>(v >> 32);
  return id;
}
}  // namespace physics_detail

namespace {
using physics_detail::pack;
using physics_detail::unpackComponent;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

// Owns the world's Physics; lives on a hidden object of the persistent scene,
// so the physics goes when the world tears its objects down.
class PhysicsHost final : public Component {
 public:
  std::unique_ptr<Physics> physics;

 protected:
  // The Physics destructor still looks up components in the world, so it runs here, while the
  // world exists.
  void onDestroy() override { physics.reset(); }
};

// Null when the id yields no collider; the queries skip such fixtures.
Collider* colliderOf(World& w, b2Fixture* f) {
  Component* c = w.get(unpackComponent(f->GetUserData().pointer));
  return dynamic_cast<Collider*>(c);
}

class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(World& w, Vec2 p, std::vector<Collider*>& out, std::size_t start) : w_(w), p_(toB2(p)), out_(out), start_(start) {}
  bool ReportFixture(b2Fixture* f) override {
    // The tree search compares boxes only, so the exact shape decides here. Returning true goes on
    // to the next candidate.
    if (!f->TestPoint(p_)) return true;
    Collider* c = colliderOf(w_, f);
    // Duplicates are looked for from start_ on, so what the caller already had in the list is left
    // out of the comparison.
    if (!c) return true;
    // A split polygon reports each of its pieces.
    if (std::find(out_.begin() + static_cast<std::ptrdiff_t>(start_), out_.end(), c) == out_.end()) out_.push_back(c);
    return true;
  }

 private:
  World& w_;
  b2Vec2 p_;
  std::vector<Collider*>& out_;
  std::size_t start_;
};

// Stable and in place: std::stable_sort takes a heap buffer, and hit lists are short.
template <class Less>
void insertionSort(std::vector<RayHit>& v, std::size_t from, Less less) {
  for (std::size_t i = from + 1; i < v.size(); ++i) {
    RayHit x = v[i];
    std::size_t j = i;
    // Stopping at an equal element keeps ties in their old order. Distances 3, 1, 2 become 1, 3, 2
    // and then 1, 2, 3.
    for (; j > from && less(x, v[j - 1]); --j) v[j] = v[j - 1];
    v[j] = x;
  }
}

// Box2D reports fixtures in no fixed order, so hits are gathered here and sorted by the caller.
// Returning 1 leaves the ray at full length, -1 ignores the fixture.
class RayQuery final : public b2RayCastCallback {
 public:
  RayQuery(World& w, std::vector<RayHit>& out, std::size_t skipFrom, std::size_t skipTo, float length)
      : w_(w), out_(out), skipFrom_(skipFrom), skipTo_(skipTo), length_(length) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider* c = colliderOf(w_, f);
    if (!c) return -1;
    // Colliders that hold the origin are already in at distance 0.
    for (std::size_t i = skipFrom_; i < skipTo_; ++i)
      if (out_[i].collider == c) return 1;
    // The fraction runs from 0 to 1 along the ray: 0.25 on a ray of length 100 is distance 25.
    float d = fraction * length_;
    for (std::size_t i = skipTo_; i < out_.size(); ++i) {
      if (out_[i].collider == c) {
        // A collider made of several fixtures yields one hit, the nearest of its pieces.
        if (d < out_[i].distance) out_[i] = RayHit{c, fromB2(point), fromB2(normal), d};
        return 1;
      }
    }
    out_.push_back(RayHit{c, fromB2(point), fromB2(normal), d});
    return 1;  // keep going: every hit, unclipped
  }

 private:
  World& w_;
  std::vector<RayHit>& out_;
  std::size_t skipFrom_, skipTo_;
  float length_;
};
}  // namespace

Physics::Physics(World& world) : world_(world), b2_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {
  order = 10;
  slots_.reserve(256);
  watched_.reserve(256);
  freeSlots_.reserve(256);
  scratchColliders_.reserve(64);
  // The world gets a raw pointer to this object twice, as system and as service; the destructor
  // withdraws both.
  world_.addSystem(this);
  world_.setService<Physics>(this);
}

Physics::~Physics() {
  if (world_.service<Physics>() == this) world_.setService<Physics>(nullptr);
  world_.removeSystem(this);
  // Components that outlive us must not touch the Box2D objects freed below.
  for (auto& s : slots_) {
    if (!s.body) continue;
    for (ComponentId id : s.colliders)
      if (auto* c = dynamic_cast<Collider*>(world_.get(id))) {
        // The fixtures are forgotten, not destroyed one by one, since they go with the Box2D world
        // below.
        c->fixtures_.clear();
        c->slot_ = -1;
      }
    if (auto* rb = dynamic_cast<RigidBody*>(world_.get(s.rigidBody))) {
      // Saved so that a later attach can start the new body at this speed.
      rb->velocity_ = fromB2(s.body->GetLinearVelocity());
      rb->slot_ = -1;
    }
  }
  slots_.clear();
  b2_.reset();
}

Physics* Physics::find(World& world) { return world.service<Physics>(); }

Physics& Physics::of(World& world) {
  if (Physics* p = find(world)) return *p;
  SceneObject* host = world.createObject("Physics");
  world.keepAcrossScenes(host);
  auto* h = host->add<PhysicsHost>();
  // The constructor registers the new Physics as the world's service, so find already returns it
  // during the attaches below.
  h->physics = std::make_unique<Physics>(world);
  Physics& p = *h->physics;
  // A physics made again (its host object was destroyed) takes in the
  // components that are still running, so none of them drops out of queries.
  std::vector<RigidBody*> bodies;
  world.findComponents(bodies);
  // Rigid bodies go first, so the mass is worked out on a body of the right type once the
  // colliders add their shapes.
  for (RigidBody* rb : bodies)
    if (rb->slot_ < 0) p.attachRigidBody(*rb);
  std::vector<Collider*> colliders;
  world.findComponents(colliders);
  for (Collider* c : colliders)
    if (c->slot_ < 0) p.attachCollider(*c);
  return p;
}

Vec2 Physics::gravity() const { return fromB2(b2_->GetGravity()); }
void Physics::setGravity(Vec2 g) { b2_->SetGravity(toB2(g)); }

b2Body* Physics::bodyOf(int index) {
  BodySlot* s = slot(index);
  return s ? s->body : nullptr;
}

// Returns the object's existing slot or makes one. Growing slots_ can move its elements, so
// callers must take references to slots only after this call.
int Physics::acquireBody(SceneObject& obj) {
  auto it = slotOfObject_.find(obj.id());
  if (it != slotOfObject_.end()) return it->second;
  int index;
  if (!freeSlots_.empty()) {
    // Components store slot indices, so slots are not shifted; a freed one is handed out again.
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<int>(slots_.size());
    slots_.emplace_back();
  }
  BodySlot& s = slots_[index];
  s = BodySlot{};
  b2BodyDef def;
  // Static until a rigid body attaches and applyBodyType says otherwise.
  def.type = b2_staticBody;
  Vec3 p = obj.position();
  def.position.Set(p.x, p.y);
  def.angle = obj.rotation() * kDeg2Rad;
  def.userData.pointer = pack(obj.id());
  s.body = b2_->CreateBody(&def);
  s.object = obj.id();
  s.watch = static_cast<int>(watched_.size());
  // Recording the current version marks the new body as in step, so syncSlot has nothing to do
  // until the object moves.
  watched_.push_back(Watched{&obj, obj.transformVersion(), index});
  // Box2D bodies have no scale; it is kept here and multiplied into the shapes on a rebuild.
  s.syncedScale = obj.lossyScale();
  slotOfObject_[obj.id()] = index;
  ++liveBodies_;
  return index;
}

// Does nothing while a collider or a rigid body still uses the slot, so each detach may call it.
void Physics::releaseBodyIfUnused(int index) {
  BodySlot* s = slot(index);
  if (!s || !s->body || !s->colliders.empty() || !s->rigidBody.isNone()) return;
  b2_->DestroyBody(s->body);
  slotOfObject_.erase(s->object);
  // Swap the last watched entry into the freed place.
  const int w = s->watch;
  watched_[w] = watched_.back();
  // The moved entry's slot must learn its new place. With three entries and place 0 freed, entry 2
  // moves to 0 and its slot's watch becomes 0. If the freed entry was the last, it is copied onto
  // itself.
  slots_[watched_[w].slot].watch = w;
  watched_.pop_back();
  *s = BodySlot{};
  freeSlots_.push_back(index);
  --liveBodies_;
}

namespace {
// Turns a collider's shapes into fixtures of a body.
class FixtureBuilder final : public Collider::ShapeSink {
 public:
  FixtureBuilder(b2Body* body, const b2FixtureDef& def, std::vector<b2Fixture*>& out) : body_(body), def_(def), out_(out) {}
  void polygon(const Vec2* pts, int n) override {
    if (n < 3 || n > b2_maxPolygonVertices) return;
    // Box2D silently turns a degenerate hull into a unit box; refuse it first.
    float area2 = 0;
    for (int i = 0; i < n; ++i) {
      Vec2 a = pts[i], b = pts[(i + 1) % n];
      area2 += a.x * b.y - b.x * a.y;
      // One edge shorter than Box2D's tolerance rejects the whole polygon, as Box2D would merge
      // its end points.
      if ((b - a).length() < b2_linearSlop) return;
    }
    if (std::fabs(area2) * 0.5f < b2_linearSlop * b2_linearSlop) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) v[i] = toB2(pts[i]);
    b2PolygonShape shape;
    // Set computes the convex hull itself, so points in either winding will do.
    shape.Set(v, n);
    b2FixtureDef d = def_;
    d.shape = &shape;
    // Box2D copies the shape into the fixture, so the local one may go out of scope.
    out_.push_back(body_->CreateFixture(&d));
  }
  void circle(Vec2 c, float r) override {
    // Written as a negation so that a NaN radius is refused along with tiny and zero ones.
    if (!(r > 0.5f * b2_linearSlop)) return;
    b2CircleShape shape;
    shape.m_p = toB2(c);
    shape.m_radius = r;
    b2FixtureDef d = def_;
    d.shape = &shape;
    out_.push_back(body_->CreateFixture(&d));
  }

 private:
  b2Body* body_;
  const b2FixtureDef& def_;
  std::vector<b2Fixture*>& out_;
};
}  // namespace

void Physics::attachCollider(Collider& c) {
  if (c.slot_ >= 0) return;
  int index = acquireBody(c.object());
  c.slot_ = index;
  slots_[index].colliders.push_back(c.id());
  // An existing body may lag behind its object, so position and scale are brought up to date
  // before the shapes are built from them. The rebuild still has to follow, because the sync
  // rebuilds only on a change of scale.
  syncSlot(index);
  rebuildColliders(index);
}

void Physics::detachCollider(Collider& c) {
  BodySlot* s = slot(c.slot_);
  if (!s || !s->body) {
    c.slot_ = -1;
    c.fixtures_.clear();
    return;
  }
  for (b2Fixture* f : c.fixtures_) s->body->DestroyFixture(f);
  c.fixtures_.clear();
  std::erase(s->colliders, c.id());
  int index = c.slot_;
  c.slot_ = -1;
  // Losing fixtures changes the mass Box2D derives, so an override or the one-unit fallback has to
  // be applied again.
  if (!s->rigidBody.isNone()) applyMass(index);
  releaseBodyIfUnused(index);
}

// Replaces the fixtures of each collider on the body, using the stored scale. A collider whose
// shapes are all refused keeps its slot but has no fixtures until a later rebuild succeeds.
void Physics::rebuildColliders(int index) {
  BodySlot& s = slots_[index];
  Vec2 scale{s.syncedScale.x, s.syncedScale.y};
  for (ComponentId id : s.colliders) {
    auto* c = dynamic_cast<Collider*>(world_.get(id));
    if (!c) continue;
    for (b2Fixture* f : c->fixtures_) s.body->DestroyFixture(f);
    c->fixtures_.clear();
    b2FixtureDef def;
    def.isSensor = c->trigger_;
    def.density = c->density_;
    def.friction = 0.4f;
    def.userData.pointer = pack(c->id());
    // The builder appends to the collider's own list, which is why that list was emptied first.
    FixtureBuilder builder(s.body, def, c->fixtures_);
    c->buildShapes(scale, builder);
  }
  if (!s.rigidBody.isNone()) applyMass(index);
}

void Physics::attachRigidBody(RigidBody& rb) {
  if (rb.slot_ >= 0) return;
  int index = acquireBody(rb.object());
  rb.slot_ = index;
  slots_[index].rigidBody = rb.id();
  syncSlot(index);
  applyBodyType(index);
  b2Body* b = slots_[index].body;
  // Velocities come after the type: the body may still be static until then, and Box2D ignores
  // velocities set on static bodies.
  b->SetLinearVelocity(toB2(rb.velocity_));
  b->SetAngularVelocity(rb.angularVelocity_ * kDeg2Rad);
}

void Physics::detachRigidBody(RigidBody& rb) {
  BodySlot* s = slot(rb.slot_);
  int index = rb.slot_;
  rb.slot_ = -1;
  if (!s || !s->body) return;
  // Read before the type changes, since Box2D zeroes the velocities of a body that turns static.
  // Kept in the component, they are used again on the next attach.
  rb.velocity_ = fromB2(s->body->GetLinearVelocity());
  rb.angularVelocity_ = s->body->GetAngularVelocity() * kRad2Deg;
  s->rigidBody = {};
  // Colliders left on the object keep the body alive, now as an immovable one.
  s->body->SetType(b2_staticBody);
  releaseBodyIfUnused(index);
}

void Physics::applyBodyType(int index) {
  BodySlot& s = slots_[index];
  auto* rb = dynamic_cast<RigidBody*>(world_.get(s.rigidBody));
  if (!rb) {
    s.body->SetType(b2_staticBody);
    return;
  }
  switch (rb->type_) {
    case BodyType::Dynamic: s.body->SetType(b2_dynamicBody); break;
    case BodyType::Kinematic: s.body->SetType(b2_kinematicBody); break;
    case BodyType::Static: s.body->SetType(b2_staticBody); break;
  }
  s.body->SetGravityScale(rb->gravityScale_);
  s.body->SetFixedRotation(rb->fixedRotation_);
  s.body->SetLinearDamping(rb->linearDamping_);
  s.body->SetAngularDamping(rb->angularDamping_);
  s.body->SetAwake(true);
  // Comes last because changing the type or the fixed rotation makes Box2D recompute the mass and
  // drop an override.
  applyMass(index);
}

void Physics::applyMass(int index) {
  BodySlot& s = slots_[index];
  auto* rb = dynamic_cast<RigidBody*>(world_.get(s.rigidBody));
  if (!s.body || s.body->GetType() != b2_dynamicBody) return;
  // Starts again from the fixture densities, so repeated calls do not build on an earlier
  // override.
  s.body->ResetMassData();
  const bool overridden = rb && rb->massOverride_ > 0;
  b2MassData md;
  s.body->GetMassData(&md);
  // Box2D leaves a dynamic body without shapes massless, and a massless body
  // never falls; such a body weighs one unit, as a bare rigid body should.
  if (!overridden && md.mass > 0) return;
  // For example, a shape mass of 4 with inertia 2 and an override of 8 doubles the inertia to 4.
  const float mass = overridden ? rb->massOverride_ : 1.0f;
  // Keep the shape's centre; scale the rotational inertia with the mass.
  md.I *= md.mass > 0 ? mass / md.mass : 1;
  md.mass = mass;
  if (md.I <= 0) md.I = md.mass;  // a body with no area still needs some inertia
  s.body->SetMassData(&md);
}

void Physics::syncSlot(int index) {
  BodySlot& s = slots_[index];
  if (!s.body) return;
  Watched& w = watched_[s.watch];
  SceneObject* obj = w.object;
  if (obj->transformVersion() == w.version) return;
  Vec3 p = obj->position();
  s.body->SetTransform(b2Vec2(p.x, p.y), obj->rotation() * kDeg2Rad);
  // SetTransform does not wake a sleeping body, which would otherwise hang where it was put.
  if (s.body->GetType() != b2_staticBody) s.body->SetAwake(true);
  w.version = obj->transformVersion();
  Vec3 scale = obj->lossyScale();
  if (!(scale == s.syncedScale)) {
    // Stored before the rebuild, which reads the scale from the slot. A plain move or turn leaves
    // the fixtures alone.
    s.syncedScale = scale;
    rebuildColliders(index);
  }
}

void Physics::syncTransforms() {
  // Nothing moved anywhere since the last walk: queries stay in the broad phase.
  if (syncedEpoch_ == SceneObject::transformEpoch()) return;
  // Index loop: a rebuild never adds or removes bodies, but stay safe anyway.
  for (std::size_t i = 0; i < watched_.size(); ++i)
    if (watched_[i].object->transformVersion() != watched_[i].version) syncSlot(watched_[i].slot);
  syncedEpoch_ = SceneObject::transformEpoch();
}

// Moves made by the scene go in first, so the step starts from them and the write-back does not
// overwrite them with old positions.
void Physics::beforeFrame(World& world) {
  syncTransforms();
  const float dt = world.time.deltaTime;
  if (!(dt > 0)) return;  // time scale 0: everything stands still
  b2_->Step(dt, kVelocityIterations, kPositionIterations);
  for (auto& s : slots_) {
    // Static and sleeping bodies were not moved by the step, so their objects stay untouched.
    if (!s.body || s.body->GetType() == b2_staticBody || !s.body->IsAwake()) continue;
    Watched& w = watched_[s.watch];
    SceneObject* obj = w.object;
    b2Vec2 p = s.body->GetPosition();
    // Box2D knows no depth, so z is carried over from the object.
    obj->setPosition({p.x, p.y, obj->position().z});
    obj->setRotation(s.body->GetAngle() * kRad2Deg);
    // Without this, the next sync would take the write-back for an outside move and push it into
    // Box2D again.
    w.version = obj->transformVersion();
  }
}

void Physics::overlapPoint(Vec2 p, std::vector<Collider*>& out) {
  syncTransforms();
  // Results are appended, and the current size marks where this query's own begin.
  PointQuery q(world_, p, out, out.size());
  b2AABB box;
  // The tree search needs a box, so the point gets a tiny margin; PointQuery then tests the exact
  // point.
  const float e = 1e-4f;
  box.lowerBound.Set(p.x - e, p.y - e);
  box.upperBound.Set(p.x + e, p.y + e);
  b2_->QueryAABB(&q, box);
}

std::vector<Collider*> Physics::overlapPoint(Vec2 p) {
  std::vector<Collider*> out;
  overlapPoint(p, out);
  return out;
}

void Physics::raycastAll(Vec2 origin, Vec2 direction, float maxDistance, std::vector<RayHit>& out) {
  const std::size_t start = out.size();
  Vec2 d = direction.normalized();
  // The origin's colliders first, at distance 0.
  scratchColliders_.clear();
  overlapPoint(origin, scratchColliders_);
  // The ray starts inside these colliders and crosses no surface on entry, so the normal simply
  // points back along the ray.
  for (Collider* c : scratchColliders_) out.push_back(RayHit{c, origin, -d, 0.0f});
  const std::size_t inside = out.size();
  // All at distance 0: nearer the camera (smaller depth z) first, as a ray
  // along the depth axis would meet them.
  insertionSort(out, start, [](const RayHit& a, const RayHit& b) {
    return a.collider->object().position().z < b.collider->object().position().z;
  });
  // Box2D cannot cast a ray without length. A zero direction, or a distance that is zero, negative
  // or NaN, therefore yields only the colliders at the origin.
  if (d == Vec2{} || !(maxDistance > 0)) return;
  // An infinite distance would give an unusable end point, so a finite length takes its place.
  float length = std::isfinite(maxDistance) ? maxDistance : kDefaultRayLength;
  RayQuery q(world_, out, start, inside, length);
  b2_->RayCast(&q, toB2(origin), toB2(origin + d * length));
  // Sorts only the hits after the origin's. One collider at the origin and hits found at 5 and 2
  // come out as 0, 2, 5.
  insertionSort(out, inside, [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
}

std::vector<RayHit> Physics::raycastAll(Vec2 origin, Vec2 direction, float maxDistance) {
  std::vector<RayHit> out;
  raycastAll(origin, direction, maxDistance, out);
  return out;
}

}  // namespace plat
