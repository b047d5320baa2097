/*
 * Checks a spawner that makes copies of a template on a timer, the life and death of those copies,
 * the sources of their positions, and the components that move them. The spawner tests share one
 * fixture whose listeners write each creation, death and destruction to a log, so that order can
 * be checked as well as number. The mover tests build inactive bodies, set the mover's fields,
 * activate the object and step frames, because the movers act when play begins. Times are counted
 * in frames of 1/30 s, and the tests that draw random positions or fish jumps seed the generator
 * first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/kits/spawner/InteractableObject.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "app/kits/spawner/LifeTimeEvent.h"
#include "app/kits/spawner/MovePosition.h"
#include "app/kits/spawner/Mover_Fish.h"
#include "app/kits/spawner/Mover_SetRigidbodyVelocity.h"
#include "app/kits/spawner/Mover_SetRigidbodyVelocityToward.h"
#include "app/kits/spawner/PositionGetter.h"
#include "tests/app/kits/KitsMotionFixture.h"

namespace kits_motion {
namespace {

// A fixed answer, so tests know where copies go.
class FixedPosition : public PositionGetter {
 public:
  plat::Vec3 at;
  explicit FixedPosition(plat::Vec3 p) : at(p) {}
  plat::Vec3 GetPosition() override { return at; }
};

class SpawnerTest : public KitsMotionTest {
 protected:
  plat::SceneObject* tmplObj = nullptr;
  InteractableObject* tmpl = nullptr;
  InteractableObjectController* ctl = nullptr;
  std::vector<std::string> log;

  SpawnerTest() {
    tmplObj = world().createInactiveObject("Thing");
    // The template stands at (7, 7) and the spawner at (1, 0), both away from the getter's (2, 3).
    // A copy that kept the wrong place, or took a world position as one relative to its parent,
    // would then show.
    tmplObj->setPosition({7, 7, 0});
    tmplObj->add<plat::Sprite>(Solid(40, 40));
    tmplObj->add<plat::BoxCollider>()->setTrigger(true);
    tmpl = tmplObj->add<InteractableObject>();
    plat::SceneObject* s = world().createObject("Spawner");
    s->setPosition({1, 0, 0});
    ctl = s->add<InteractableObjectController>();
    ctl->objectTemplate = tmpl;
    ctl->Initialize(std::make_shared<FixedPosition>(plat::Vec3{2, 3, 0}));
    ctl->onObjCreated.add([this](InteractableObject*) { log.push_back("created"); });
    ctl->onObjDie.add([this](InteractableObject*) { log.push_back("die"); });
    // Looks the copy up in the list at the very moment of the event. A copy that is still listed
    // writes a different text, which a later comparison with plain "destroy" entries reveals.
    ctl->onObjDestroy.add([this](InteractableObject* o) {
      const bool listed = std::find(ctl->activeObjects.begin(), ctl->activeObjects.end(),
                                    plat::Ref<InteractableObject>(o)) != ctl->activeObjects.end();
      log.push_back(listed ? "destroy while listed" : "destroy");
    });
  }
  // The world's teardown destroys the copies after this fixture's body ran.
  ~SpawnerTest() override {
    // The listeners refer to this fixture's log and to locals of the test body, which are gone by
    // the time the world destroys the remaining copies. The Ref covers a spawner that no longer
    // exists.
    if (auto* c = plat::Ref<InteractableObjectController>(ctl).get()) {
      c->onObjCreated.clear();
      c->onObjDie.clear();
      c->onObjDestroy.clear();
    }
  }
};

TEST_F(SpawnerTest, WithoutDeviationCopiesComeEveryPeriodFromOnePeriodAfterPlay) {
  std::vector<std::uint64_t> frames;
  ctl->onObjCreated.add([&](InteractableObject*) { frames.push_back(world().time.frameCount); });
  ctl->genTime = 0.5f;
  ASSERT_NE(ctl->object().find("generateTimer"), nullptr);
  h.stepFrames(20);
  EXPECT_TRUE(frames.empty()) << "nothing before Play";
  const std::uint64_t start = world().time.frameCount;
  ctl->Play();
  EXPECT_TRUE(ctl->IsPlaying());
  EXPECT_TRUE(frames.empty()) << "the first copy is not made at once";
  // 0.5 s is 15 frames, so copies are due near frames 15, 30, 45 and 60; frame 61 leaves one frame
  // of slack without reaching a fifth.
  h.stepFrames(61);
  ASSERT_EQ(frames.size(), 4u);
  for (std::size_t i = 0; i < frames.size(); ++i)
    EXPECT_NEAR(static_cast<double>(frames[i] - start), 15.0 * (i + 1), 1.0) << i;
  ctl->Stop();
  h.stepFrames(60);
  EXPECT_EQ(frames.size(), 4u);
  EXPECT_EQ(ctl->activeObjects.size(), 4u) << "living copies stay after Stop";
}

TEST_F(SpawnerTest, DeviationVariesEachPeriodWithinItsRange) {
  std::vector<double> times;
  ctl->onObjCreated.add([&](InteractableObject*) { times.push_back(world().time.time); });
  ctl->genTime = 1;
  ctl->deviation = 0.5f;
  ctl->lifeTime = 100;
  ctl->Play();
  h.stepSeconds(40);
  // The longest period is 1.5 s plus at most a frame, so 40 s hold at least 26 periods and the
  // count of 20 is met whatever is drawn.
  ASSERT_GE(times.size(), 20u);
  double lo = 10, hi = 0;
  for (std::size_t i = 1; i < times.size(); ++i) {
    lo = std::min(lo, times[i] - times[i - 1]);
    hi = std::max(hi, times[i] - times[i - 1]);
  }
  EXPECT_GE(lo, 0.5 - 1e-6);
  // A period that runs out between two frames takes effect on the next one, so the upper limit
  // allows one frame of 1/30 s more than 1 + 0.5.
  EXPECT_LE(hi, 1.5 + 1.0 / 30 + 1e-6);
  EXPECT_GT(hi - lo, 0.3) << "a fresh period is drawn every time";
}

TEST_F(SpawnerTest, ACopyIsPlacedUnderTheSpawnerThenActivatedAndListed) {
  // Set on the template, so that the copies' maximum and current health of 3 below show that both
  // are carried over.
  tmpl->Initialize(3);
  plat::Vec3 seenAt;
  bool seenActive = false;
  // Position and activity are noted inside the event, since reading them after CreateNewObject
  // returns would not show whether they were already set when the copy was announced.
  ctl->onObjCreated.add([&](InteractableObject* o) {
    seenAt = o->object().position();
    seenActive = o->object().activeInHierarchy();
  });
  InteractableObject* copy = ctl->CreateNewObject(tmpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, tmpl);
  EXPECT_EQ(copy->object().parent(), &ctl->object());
  EXPECT_EQ(seenAt, (plat::Vec3{2, 3, 0}));
  EXPECT_TRUE(seenActive) << "the copy is live when it is announced";
  EXPECT_FALSE(tmplObj->activeSelf()) << "the template stays as it was";
  EXPECT_EQ(copy->MaxHealth(), 3);
  EXPECT_EQ(copy->health, 3);
  // The copy has to refer to its own collider; a reference still pointing at the template's would
  // belong to an inactive object.
  EXPECT_EQ(copy->Range.get(), copy->object().get<plat::Collider>());
  ASSERT_EQ(ctl->activeObjects.size(), 1u);
  EXPECT_EQ(ctl->activeObjects[0].get(), copy);

  ctl->positionGetter = nullptr;
  InteractableObject* kept = ctl->CreateNewObject(tmpl);
  EXPECT_EQ(kept->object().position(), (plat::Vec3{7, 7, 0})) << "without a getter a copy keeps the template's place";
  EXPECT_EQ(ctl->CreateNewObject(nullptr), nullptr);
  EXPECT_TRUE(h.log().contains("no template"));
}

TEST_F(SpawnerTest, EveryRouteOfDestructionUnlistsTheCopyBeforeItIsReported) {
  ctl->lifeTime = 1;
  InteractableObject* byLife = ctl->CreateNewObject(tmpl);
  h.stepSeconds(0.5f);
  EXPECT_NE(plat::Ref<InteractableObject>(byLife).get(), nullptr);
  h.stepSeconds(0.6f);
  EXPECT_EQ(ctl->activeObjects.size(), 0u) << "gone after its lifetime";
  // Long enough that the lifetime cannot end any of the copies below, so each goes by the route
  // under test.
  ctl->lifeTime = 100;

  InteractableObject* byGame = ctl->CreateNewObject(tmpl);
  world().destroy(&byGame->object());
  h.stepFrames(1);

  ctl->CreateNewObject(tmpl);
  ctl->CreateNewObject(tmpl);
  ctl->DestroyAllObjects();
  h.stepFrames(1);
  EXPECT_TRUE(ctl->activeObjects.empty());

  InteractableObject* faded = ctl->CreateNewObject(tmpl);
  plat::Sprite* sprite = faded->object().get<plat::Sprite>();
  // At 0.3 s of the 0.5 s fade the copy is partly transparent but still listed; it leaves the list
  // when the fade is over.
  ctl->DestroyAllWithFade(0.5f);
  h.stepSeconds(0.3f);
  EXPECT_EQ(ctl->activeObjects.size(), 1u);
  EXPECT_LT(sprite->color.a, 1.0f);
  h.stepSeconds(0.3f);
  EXPECT_TRUE(ctl->activeObjects.empty());

  // One by lifetime, one by the world, two by DestroyAllObjects and one by the fade make five.
  const std::vector<std::string> want(5, "destroy");
  std::vector<std::string> destroys;
  for (const auto& e : log)
    if (e.rfind("destroy", 0) == 0) destroys.push_back(e);
  EXPECT_EQ(destroys, want);
}

TEST_F(SpawnerTest, DamageComesBeforeDeathAndAnObjectDiesOnce) {
  InteractableObject* o = ctl->CreateNewObject(tmpl);
  o->Initialize(2);
  std::vector<std::string> order;
  o->onTakeDamage.add([&](InteractableObject* x) { order.push_back("damage " + std::to_string(x->health)); });
  o->onDie.add([&](InteractableObject*) { order.push_back("die"); });
  o->TakeDamage(1);
  EXPECT_FLOAT_EQ(o->HealthRate(), 0.5f);
  // More damage than the 1 health left: health stops at 0, and the damage event comes first,
  // already showing the new value.
  o->TakeDamage(5);
  EXPECT_EQ(o->health, 0);
  EXPECT_TRUE(o->IsDie);
  // A dead object still reports damage but does not die again, which is why the expected order
  // ends with "damage 0" and not with a second "die".
  o->TakeDamage(1);
  o->Die();
  EXPECT_EQ(order, (std::vector<std::string>{"damage 1", "damage 0", "die", "damage 0"}));
  EXPECT_EQ(std::count(log.begin(), log.end(), "die"), 1) << "the spawner relays the one death";
  EXPECT_EQ(ctl->activeObjects.size(), 1u) << "death does not destroy";
  // Raising the maximum neither heals nor revives.
  o->SetMaxHealth(4);
  EXPECT_EQ(o->MaxHealth(), 4);
  EXPECT_EQ(o->health, 0);
}

TEST_F(SpawnerTest, APressReportsEveryInteractableUnderItInHitOrder) {
  InteractableObject* front = ctl->CreateNewObject(tmpl);
  // Depths of -1, 0 and 1 set the hit order to front, stray, back. The stray is created last, so
  // an order by creation would give a different result.
  front->object().setPosition({2, 3, -1});
  InteractableObject* back = ctl->CreateNewObject(tmpl);
  back->object().setPosition({2.2f, 3, 1});
  // Not made by this spawner, still reported; a plain collider is not.
  plat::SceneObject* stray = world().createObject("Stray");
  stray->setPosition({2.1f, 3, 0});
  stray->add<plat::BoxCollider>();
  InteractableObject* foreign = stray->add<InteractableObject>();
  world().createObject("Wall")->add<plat::BoxCollider>()->setSize({20, 20});
  std::vector<InteractableObject*> touched;
  ctl->onObjTouch.add([&](InteractableObject* o) { touched.push_back(o); });
  Tap({2.1f, 3, 0});
  EXPECT_EQ(touched, (std::vector<InteractableObject*>{front, foreign, back}));
  touched.clear();
  // This point lies on the wall alone: a collider is hit, but it carries no InteractableObject, so
  // nothing is reported.
  Tap({-5, -4, 0});
  EXPECT_TRUE(touched.empty());
  ctl->setEnabled(false);
  Tap({2.1f, 3, 0});
  EXPECT_TRUE(touched.empty()) << "a disabled spawner does not listen";
}

TEST(PositionGetterTest, EachVariantAnswersFromItsOwnSource) {
  plat::Random::seed(7);
  EXPECT_EQ(PositionGetter_None().GetPosition(), (plat::Vec3{}));

  // Centre (1, 2) and size (4, 2) span x from -1 to 3 and y from 1 to 3. The checks after the loop
  // make sure the draws come near both ends in x and do not cluster at the centre.
  PositionGetter_RandomPointInBounds box(Bounds3{{1, 2, 0}, {4, 2, 0}});
  float minX = 9, maxX = -9;
  for (int i = 0; i < 400; ++i) {
    const plat::Vec3 p = box.GetPosition();
    ASSERT_GE(p.x, -1.0f);
    ASSERT_LE(p.x, 3.0f);
    ASSERT_GE(p.y, 1.0f);
    ASSERT_LE(p.y, 3.0f);
    ASSERT_EQ(p.z, 0.0f);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  EXPECT_LT(minX, -0.8f);
  EXPECT_GT(maxX, 2.8f);
  // A box of no size leaves one possible answer, its centre.
  box.SetBounds(Bounds3{{5, 5, 5}, {}});
  EXPECT_EQ(box.GetPosition(), (plat::Vec3{5, 5, 5}));

  PositionGetter_RandomPoints points({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  std::vector<int> hits(4, 0);
  // The x coordinate serves as the index, so slot 0 must stay empty. 300 draws over three points
  // average 100 each, and more than 60 is asked to allow for chance.
  for (int i = 0; i < 300; ++i) ++hits[static_cast<int>(points.GetPosition().x)];
  EXPECT_EQ(hits[0], 0);
  for (int k = 1; k <= 3; ++k) EXPECT_GT(hits[k], 60) << k;
  EXPECT_EQ(PositionGetter_RandomPoints().GetPosition(), (plat::Vec3{})) << "no points: the origin, not a crash";
}

class MoverTest : public KitsMotionTest {
 protected:
  // A falling body: a dynamic rigid body with a small box.
  plat::SceneObject* Body(const std::string& name, plat::Vec3 at, float gravity = 0) {
    // Returned inactive, so a test can add a mover and set its fields before anything wakes. With
    // the default gravity of 0 a velocity set once stays as it was set.
    plat::SceneObject* o = world().createInactiveObject(name);
    o->setPosition(at);
    auto* box = o->add<plat::BoxCollider>();
    box->setSize({0.5f, 0.5f});
    box->setTrigger(true);
    o->add<plat::RigidBody>()->setGravityScale(gravity);
    return o;
  }
};

TEST_F(MoverTest, VelocityMoversSetUnitDirectionTimesSpeedOnceWhenPlayBegins) {
  plat::SceneObject* a = Body("A", {0, 0, 0});
  auto* m = a->add<Mover_SetRigidbodyVelocity>();
  // Length 5, so a speed of 2 gives (3, 4) / 5 * 2 = (1.2, 1.6); using the direction as it stands
  // would give (6, 8).
  m->direction = {3, 4, 0};
  m->moveSpeed = 2;
  plat::SceneObject* target = world().createObject("Target");
  target->setPosition({4, 8, 0});
  plat::SceneObject* b = Body("B", {10, 0, 0});
  auto* t = b->add<Mover_SetRigidbodyVelocityToward>();
  t->target = target;
  t->moveSpeed = 5;
  // The speed is drawn from 5 - 1 to 5 + 1, so the test checks direction and length apart. From
  // (10, 0) to (4, 8) is (-6, 8), of length 10, hence the unit direction (-0.6, 0.8).
  t->speedDeviation = 1;
  a->setActive(true);
  b->setActive(true);
  h.stepFrames(1);
  const plat::Vec2 va = a->get<plat::RigidBody>()->velocity();
  EXPECT_NEAR(va.x, 1.2f, 1e-4f);
  EXPECT_NEAR(va.y, 1.6f, 1e-4f);
  const plat::Vec2 vb = b->get<plat::RigidBody>()->velocity();
  EXPECT_NEAR(vb.x / vb.length(), -0.6f, 1e-4f);
  EXPECT_NEAR(vb.y / vb.length(), 0.8f, 1e-4f);
  EXPECT_GE(vb.length(), 4.0f - 1e-4f);
  EXPECT_LE(vb.length(), 6.0f + 1e-4f);

  world().createObject("NoBody")->add<Mover_SetRigidbodyVelocity>();
  h.stepFrames(1);
  EXPECT_TRUE(h.log().contains("has no rigid body"));
}

TEST_F(MoverTest, AFishJumpsTurnsAlongItsFlightAndIsGoneBelowTheWaterLine) {
  // Several seeds give several jumps; the checks compare signs and angles with the velocity
  // actually found, so they hold for a jump to either side.
  for (int seed = 1; seed <= 6; ++seed) {
    plat::Random::seed(seed);
    plat::SceneObject* f = Body("Fish", {0, -2, 0}, 1);
    f->add<InteractableObject>();
    auto* m = f->add<Mover_Fish>();
    m->moveSpeed = 6;
    f->setActive(true);
    // The fish is destroyed during the wait below, so its end is watched through a reference that
    // turns null; the raw pointer must not be used after that.
    plat::ObjectRef ref(f);
    h.stepFrames(2);
    const plat::Vec2 v = f->get<plat::RigidBody>()->velocity();
    EXPECT_GT(v.y, 0) << "it leaves the water upwards";
    // Turning a sprite to face left rotates it by more than 90 degrees, which puts it upside down;
    // the negative y scale turns it upright again.
    EXPECT_EQ(f->localScale().y < 0, v.x < 0) << "belly-down when it jumps to the left";
    EXPECT_NEAR(f->rotation(), std::atan2(v.y, v.x) * plat::kRad2Deg, 2.0f);
    EXPECT_NEAR(m->WaterLine(), -2.0f, 0.02f) << "where it was when play began (one physics step after placing)";
    ASSERT_TRUE(h.stepUntil([&] { return !ref; }, 300)) << "seed " << seed;
  }
}

TEST_F(MoverTest, ADeadFishKeepsItsRotationAndIsNoLongerTakenAtTheWaterLine) {
  plat::SceneObject* f = Body("Fish", {0, 0, 0}, 1);
  auto* io = f->add<InteractableObject>();
  f->add<Mover_Fish>()->moveSpeed = 4;
  f->setActive(true);
  h.stepFrames(3);
  io->Die();
  const float kept = f->rotation();
  h.stepSeconds(3);
  plat::ObjectRef ref(f);
  ASSERT_TRUE(ref) << "not destroyed by the mover";
  // The water line lies near 0, where play began, so at -1 the fish has sunk past it and would
  // have been destroyed if it were alive.
  EXPECT_LT(f->position().y, -1.0f);
  EXPECT_NEAR(f->rotation(), kept, 0.5f);
}

TEST_F(MoverTest, MovePositionMovesSteadilyAlongItsDirection) {
  plat::SceneObject* o = world().createObject("Cloud");
  auto* m = o->add<MovePosition>();
  m->speed = 3;
  m->direction = {0, 2, 0};
  h.stepFrames(30);
  // One second at speed 3 gives 3 units and not 6: the direction's length of 2 must not add to the
  // speed.
  EXPECT_NEAR(o->position().y, 3.0f, 1e-3f);
  EXPECT_NEAR(o->position().x, 0.0f, 1e-6f);
  world().time.timeScale = 0;
  h.stepFrames(10);
  EXPECT_NEAR(o->position().y, 3.0f, 1e-3f);
}

TEST_F(MoverTest, LifeTimeEventCallsItsListenersOnceWhenPlayBegins) {
  plat::SceneObject* flag = world().createObject("Flag");
  plat::SceneObject* o = world().createInactiveObject("Starter");
  auto* e = o->add<LifeTimeEvent>();
  // The call is put together from data: a target, its type looked up by name, a method name and an
  // argument. It stands for flag->SetActive(false), so the flag going inactive shows that the
  // event ran.
  plat::AuthorCallback call;
  call.target = flag;
  call.type = plat::types().find("SceneObject");
  call.method = "SetActive";
  call.arg = false;
  e->startEvent.entries.push_back(call);
  o->setActive(true);
  EXPECT_TRUE(flag->activeSelf()) << "not before play begins";
  h.stepFrames(1);
  EXPECT_FALSE(flag->activeSelf());
  // Switched back on so that a second call would be visible; without this the flag would stay
  // inactive either way.
  flag->setActive(true);
  h.stepFrames(3);
  EXPECT_TRUE(flag->activeSelf()) << "once only";
}

}  // namespace
}  // namespace kits_motion
