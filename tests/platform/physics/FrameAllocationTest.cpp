// Counts heap allocations while warm frames run: the frame loop must not
// allocate once its tables are sized.
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "tests/testkit/AllocationCounter.h"
#include "tests/testkit/Headless.h"

namespace {

using namespace plat;

TEST(FrameAllocation, WarmPhysicsFramesAllocateNothing) {
  testkit::Headless h;
  h.world().reserve(256, 512, 64);
  Physics& physics = Physics::of(h.world());
  h.world().createObject("floor")->add<BoxCollider>()->setSize({40, 1});
  for (int i = 0; i < 60; ++i) {
    SceneObject* o = h.world().createObject("c");
    // Lays the objects out in three rows of 20: i = 45 lands at x = -5, y = 5.
    o->setPosition({-10.0f + static_cast<float>(i % 20), 2.0f + static_cast<float>(i / 20) * 1.5f, 0});
    if (i % 2) o->add<CircleCollider>()->setRadius(0.4f);
    else o->add<BoxCollider>()->setSize({0.7f, 0.7f});
    // Every third object stays without a body, so 20 static colliders mix with 40 moving ones.
    if (i % 3) o->add<RigidBody>();
  }
  SceneObject* mover = h.world().createObject("mover");
  mover->add<BoxCollider>();
  std::vector<Collider*> hits;
  // Room is reserved up front so that growth of the result vectors is not counted against the
  // queries.
  hits.reserve(64);
  std::vector<RayHit> rays;
  rays.reserve(64);

  // These frames let the tables reach their working size before counting starts.
  h.stepFrames(30);
  testalloc::start();
  for (int f = 0; f < 60; ++f) {
    mover->setPosition({static_cast<float>(f % 10), 5, 0});  // a moved static collider each frame
    hits.clear();
    physics.overlapPoint({0.2f, 0.2f}, hits);
    rays.clear();
    physics.raycastAll({-20, 1}, {1, 0}, 40, rays);
    h.stepFrames(1);
  }
  EXPECT_EQ(testalloc::stop(), 0);
  // Guards against a pass in which the rays met nothing and no hit was ever stored.
  EXPECT_FALSE(rays.empty());
}

}  // namespace
