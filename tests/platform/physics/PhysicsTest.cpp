#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "tests/testkit/Headless.h"

using namespace plat;

namespace {

class PhysicsTest : public testkit::HeadlessTest {
 protected:
  Physics& physics() { return Physics::of(world()); }

  BoxCollider* box(const char* name, Vec2 pos, Vec2 size) {
    SceneObject* o = world().createObject(name);
    o->setPosition({pos.x, pos.y, 0});
    auto* c = o->add<BoxCollider>();
    c->setSize(size);
    return c;
  }
  CircleCollider* circle(const char* name, Vec2 pos, float r) {
    SceneObject* o = world().createObject(name);
    o->setPosition({pos.x, pos.y, 0});
    auto* c = o->add<CircleCollider>();
    c->setRadius(r);
    return c;
  }
  std::vector<std::string> namesAt(Vec2 p) {
    std::vector<std::string> names;
    for (Collider* c : physics().overlapPoint(p)) names.push_back(c->object().name());
    std::sort(names.begin(), names.end());
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(PhysicsTest, PointQueryFindsEveryColliderContainingThePoint) {
  box("wide", {0, 0}, {4, 2});
  circle("round", {1, 0}, 1);
  auto* tri = world().createObject("tri")->add<PolygonCollider>();
  tri->setPoints({{0, 0}, {2, 0}, {0, 2}});
  auto* trigger = box("trigger", {-1, 0}, {1, 1});
  trigger->setTrigger(true);

  struct Case {
    Vec2 p;
    Names expected;
  } cases[] = {
      {{1, 0.5f}, {"round", "tri", "wide"}},
      {{-1, 0.2f}, {"trigger", "wide"}},
      {{1.9f, 0.05f}, {"round", "tri", "wide"}},
      {{1.5f, 1.5f}, {}},           // inside the triangle's box, outside the triangle
      {{2, 1}, {"wide"}},           // on the box's corner: edges count
      {{1, 1.5f}, {}},              // above the box, outside the circle
      {{5, 5}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(namesAt(c.p), c.expected) << c.p.x << "," << c.p.y;
}

TEST_F(PhysicsTest, ConcavePolygonIsExactAndBigPolygonsWork) {
  // An L shape: the notch at the top right is empty.
  auto* l = world().createObject("L")->add<PolygonCollider>();
  l->setPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  EXPECT_EQ(namesAt({0.5f, 1.5f}), Names{"L"});
  EXPECT_EQ(namesAt({1.5f, 0.5f}), Names{"L"});
  EXPECT_EQ(namesAt({1.5f, 1.5f}), Names{});
  EXPECT_EQ(physics().raycastAll({-1, 0.5f}, {1, 0}).size(), 1u);  // one hit per collider, not per piece

  // A 12-sided convex polygon (more than one Box2D polygon holds).
  std::vector<Vec2> ring;
  for (int i = 0; i < 12; ++i) ring.push_back({10 + std::cos(i * kPi / 6), std::sin(i * kPi / 6)});
  world().createObject("ring")->add<PolygonCollider>()->setPoints(ring);
  EXPECT_EQ(namesAt({10, 0}), Names{"ring"});
  EXPECT_EQ(namesAt({10.9f, 0.9f}), Names{});
}

TEST_F(PhysicsTest, DegenerateShapesTakeNoPartInsteadOfBecomingAUnitBox) {
  auto* flat = world().createObject("flat")->add<PolygonCollider>();
  flat->setPoints({{0, 0}, {1, 0}, {2, 0}});
  auto* zero = box("zero", {0, 0}, {0, 0});
  EXPECT_FALSE(flat->inWorld());
  EXPECT_FALSE(zero->inWorld());
  EXPECT_TRUE(zero->bounds().empty());
  EXPECT_EQ(namesAt({0.2f, 0.2f}), Names{});
  zero->setSize({1, 1});
  EXPECT_EQ(namesAt({0.2f, 0.2f}), Names{"zero"});

  // Popping in from scale 0: the shape appears as the object grows.
  auto* pop = box("pop", {5, 5}, {2, 2});
  pop->object().setLocalScale({0, 0, 1});
  EXPECT_TRUE(pop->bounds().empty());
  pop->object().setLocalScale({0.5f, 0.5f, 1});
  EXPECT_FLOAT_EQ(pop->bounds().max.x, 5.5f);
  EXPECT_TRUE(pop->overlapPoint({5.4f, 5.4f}));
}

TEST_F(PhysicsTest, RayCastReturnsEveryHitNearestFirst) {
  box("far", {8, 0}, {1, 1});
  circle("mid", {5, 0}, 1);
  box("near", {2, 0}, {1, 1});
  box("inside", {0, 0}, {1, 1});  // holds the origin
  box("off", {5, 3}, {1, 1});
  box("behind", {-4, 0}, {1, 1});

  auto hits = physics().raycastAll({0, 0}, {2, 0});  // direction need not be unit length
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.collider->object().name());
  EXPECT_EQ(names, (Names{"inside", "near", "mid", "far"}));
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_FLOAT_EQ(hits[0].distance, 0);
  EXPECT_NEAR(hits[1].distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hits[2].distance, 4.0f, 1e-4f);
  EXPECT_NEAR(hits[2].point.x, 4.0f, 1e-4f);
  EXPECT_NEAR(hits[2].normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hits[3].distance, 7.5f, 1e-4f);

  EXPECT_EQ(physics().raycastAll({0, 0}, {1, 0}, 3.0f).size(), 2u);  // limited length
  // A zero direction (a camera looking straight down the depth axis) hits what
  // holds the origin.
  auto down = physics().raycastAll({5, 0.5f}, {0, 0});
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].collider->object().name(), "mid");

  // Stacked at one point, they come nearest the camera (smallest z) first,
  // whatever order they were made in.
  const float depths[] = {3, -2, 0, 1};
  for (float z : depths) {
    BoxCollider* b = box(("z" + std::to_string(static_cast<int>(z))).c_str(), {20, 0}, {1, 1});
    b->object().setPosition({20, 0, z});
  }
  names.clear();
  for (const auto& h : physics().raycastAll({20, 0}, {0, 0})) names.push_back(h.collider->object().name());
  EXPECT_EQ(names, (Names{"z-2", "z0", "z1", "z3"}));
}

TEST_F(PhysicsTest, CollidersFollowTransformActiveStateAndEnabledFlag) {
  auto* c = box("b", {0, 0}, {2, 2});
  SceneObject& o = c->object();
  o.setPosition({10, 0, 3});
  EXPECT_EQ(namesAt({0, 0}), Names{});
  EXPECT_EQ(namesAt({10.9f, 0.9f}), Names{"b"});
  Rect2 b = c->bounds();
  EXPECT_FLOAT_EQ(b.min.x, 9);
  EXPECT_FLOAT_EQ(b.max.y, 1);

  o.setLocalScale({2, 1, 1});  // scale stretches the shape
  EXPECT_EQ(namesAt({11.9f, 0}), Names{"b"});
  o.setLocalRotation(90);  // and rotation turns it
  EXPECT_EQ(namesAt({11.9f, 0}), Names{});
  EXPECT_EQ(namesAt({10, 1.9f}), Names{"b"});

  SceneObject* parent = world().createObject("parent");
  o.setParent(parent);
  parent->setPosition({0, 100, 0});  // moving a parent moves its children's colliders
  EXPECT_EQ(namesAt({10, 101.9f}), Names{"b"});

  c->setEnabled(false);
  EXPECT_EQ(namesAt({10, 100}), Names{});
  EXPECT_TRUE(c->bounds().empty());
  c->setEnabled(true);
  parent->setActive(false);
  EXPECT_EQ(namesAt({10, 100}), Names{});
  parent->setActive(true);
  EXPECT_EQ(namesAt({10, 100}), Names{"b"});

  world().destroyImmediate(parent);
  EXPECT_EQ(namesAt({10, 100}), Names{});
  EXPECT_EQ(physics().bodyCount(), 0u);
}

TEST_F(PhysicsTest, BodyFallsWithGravityScaleAndStandsStillAtTimeScaleZero) {
  struct Case {
    float gravityScale;
    bool falls;
    bool collider;
  } cases[] = {{1, true, true}, {0, false, true}, {-1, false, true}, {1, true, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.collider ? "with a collider" : "a bare body");
    testkit::Headless h;
    SceneObject* o = h.world().createObject("fish");
    o->setPosition({0, 10, 2});
    if (k.collider) o->add<CircleCollider>();
    auto* rb = o->add<RigidBody>();
    rb->setGravityScale(k.gravityScale);
    h.stepSeconds(1);
    if (k.falls) {
      // Free fall: about g/2 over one second.
      EXPECT_NEAR(o->position().y, 10 - 9.81f / 2, 0.3f);
      EXPECT_NEAR(rb->velocity().y, -9.81f, 0.1f);
    } else {
      EXPECT_GE(o->position().y, 10.0f) << k.gravityScale;
    }
    EXPECT_FLOAT_EQ(o->position().z, 2);  // depth is left alone

    float y = o->position().y;
    h.world().time.timeScale = 0;
    h.stepFrames(30);
    EXPECT_FLOAT_EQ(o->position().y, y);
    h.world().time.timeScale = 1;
    h.stepFrames(1);
    if (k.falls) {
      EXPECT_LT(o->position().y, y);
    }
  }
}

TEST_F(PhysicsTest, BodyKindsMoveAsTheyShould) {
  box("floor", {0, 0}, {20, 1});
  auto* crate = box("crate", {0, 3}, {1, 1});
  crate->object().add<RigidBody>();

  SceneObject* cart = world().createObject("cart");
  cart->setPosition({-5, 5, 0});
  cart->add<BoxCollider>();
  auto* kin = cart->add<RigidBody>();
  kin->setBodyType(BodyType::Kinematic);
  kin->setVelocity({2, 0});

  h.stepSeconds(2);
  EXPECT_NEAR(crate->object().position().y, 1.0f, 0.05f);  // rests on the floor
  EXPECT_NEAR(cart->position().x, -1.0f, 0.05f);           // moves by velocity, ignores gravity
  EXPECT_FLOAT_EQ(cart->position().y, 5);

  // Moving a body's transform teleports it; the next step starts there.
  crate->object().setPosition({3, 10, 0});
  h.stepFrames(1);
  EXPECT_NEAR(crate->object().position().x, 3, 1e-4f);
  EXPECT_LT(crate->object().position().y, 10);

  // Without its rigid body the object's collider is static again.
  crate->object().get<RigidBody>()->setEnabled(false);
  float y = crate->object().position().y;
  h.stepFrames(10);
  EXPECT_FLOAT_EQ(crate->object().position().y, y);
  EXPECT_EQ(namesAt({3, y}), Names{"crate"});
}

TEST_F(PhysicsTest, DragAndMassSettingsTakeEffect) {
  auto drop = [](float damping, float mass, float* massOut) {
    testkit::Headless h;
    SceneObject* o = h.world().createObject("o");
    o->setPosition({0, 10, 0});
    auto* rb = o->add<RigidBody>();
    rb->setLinearDamping(damping);
    rb->setMassOverride(mass);
    o->add<BoxCollider>()->setSize({2, 1});  // area 2 at density 1
    h.stepSeconds(1);
    *massOut = rb->mass();
    return 10 - o->position().y;
  };
  float m1 = 0, m2 = 0, m3 = 0;
  float free = drop(0, 0, &m1), dragged = drop(5, 0, &m2), heavy = drop(0, 7, &m3);
  EXPECT_FLOAT_EQ(m1, 2);
  EXPECT_FLOAT_EQ(m3, 7);          // the override survives the collider added after it
  EXPECT_LT(dragged, free * 0.5f);  // drag slows the fall
  EXPECT_NEAR(heavy, free, 1e-4f);  // in free fall mass does not matter
}

TEST_F(PhysicsTest, TheSameRunGivesTheSamePosesEveryTime) {
  auto run = [] {
    testkit::Headless h;
    Physics::of(h.world());
    h.world().createObject("floor")->add<BoxCollider>()->setSize({20, 1});
    std::vector<SceneObject*> pile;
    for (int i = 0; i < 12; ++i) {
      SceneObject* o = h.world().createObject("c");
      o->setPosition({0.3f * static_cast<float>(i % 3), 2.0f + static_cast<float>(i), 0});
      o->setLocalRotation(static_cast<float>(i) * 17);
      if (i % 2) o->add<CircleCollider>()->setRadius(0.4f);
      else o->add<BoxCollider>()->setSize({0.8f, 0.6f});
      o->add<RigidBody>();
      pile.push_back(o);
    }
    h.stepFrames(120);
    std::vector<float> poses;
    for (SceneObject* o : pile) poses.insert(poses.end(), {o->position().x, o->position().y, o->rotation()});
    return poses;
  };
  std::vector<float> a = run(), b = run();
  EXPECT_EQ(a, b);
  EXPECT_LT(a[1], 3.0f);  // the pile did fall and settle
}

TEST_F(PhysicsTest, UserDataHoldsHandlesAndTeardownIsClean) {
  auto* c = box("b", {0, 0}, {1, 1});
  auto hits = physics().raycastAll({-5, 0}, {1, 0});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider, c);
  // A collider destroyed at the end of the frame is gone from queries then.
  world().destroy(&c->object());
  h.stepFrames(1);
  EXPECT_TRUE(physics().overlapPoint({0, 0}).empty());
  // Losing the physics' host object loses no collider: a new physics takes them in.
  box("again", {50, 0}, {1, 1});
  world().destroyImmediate(world().findObject("Physics"));
  EXPECT_EQ(Physics::find(world()), nullptr);
  EXPECT_EQ(namesAt({50, 0}), Names{"again"});

  // A world torn down with live colliders and bodies leaves nothing behind
  // (the sanitizer build catches a dangling fixture).
  testkit::Headless other;
  SceneObject* o = other.world().createObject("x");
  o->add<BoxCollider>();
  o->add<RigidBody>();
  other.world().keepAcrossScenes(other.world().createObject("kept"));
  other.world().findObject("kept")->add<CircleCollider>();
  other.stepFrames(2);
}

}  // namespace

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/TypeRegistry.h"

namespace {

TEST_F(PhysicsTest, CopiesOfATemplateCarryTheirShapesAndBodies) {
  registerPhysicsTypes(types());
  SceneObject* tpl = world().createInactiveObject("fish");
  auto* c = tpl->add<PolygonCollider>();
  c->setPoints({{0, 0}, {1, 0}, {0, 1}});
  c->setTrigger(true);
  c->setOffset({1, 0});
  auto* rb = tpl->add<RigidBody>();
  rb->setBodyType(BodyType::Kinematic);
  rb->setVelocity({0, -3});

  SceneObject* copy = copyObject(*tpl, Placement{nullptr, Vec3{10, 0, 0}, std::nullopt});
  copy->setActive(true);  // copies of an inactive template start inactive too
  auto* cc = copy->get<PolygonCollider>();
  ASSERT_NE(cc, nullptr);
  EXPECT_TRUE(cc->isTrigger());
  EXPECT_EQ(cc->points().size(), 3u);
  EXPECT_EQ(namesAt({11.2f, 0.2f}), Names{"fish"});  // offset kept, placed at the copy's position
  EXPECT_EQ(copy->get<RigidBody>()->bodyType(), BodyType::Kinematic);
  h.stepSeconds(1);
  EXPECT_NEAR(copy->position().y, -3, 0.01f);
  EXPECT_FLOAT_EQ(tpl->position().y, 0);  // the inactive template takes no part
}

}  // namespace
