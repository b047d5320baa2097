/*
 * Tests the core of the object world: lifecycle hooks, stale handles, transforms, scenes, events
 * and sequences. The lifecycle tests use a component that writes each hook call into a list, then
 * compare the list with the expected order. The event tests change or destroy an event, or its
 * listeners, while it is being raised. The sequence tests step the world and read how far a
 * coroutine has come. Some actions take effect at once and others at the end of the frame, so
 * where a step stands between two checks matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/testkit/Headless.h"

using namespace plat;
using testkit::HeadlessTest;

namespace {

// Lets the hooks reach the list of the running test. It is null outside the lifecycle tests, and
// the hooks then record nothing.
std::vector<std::string>* g_calls = nullptr;

struct Recorder : Component {
  std::string tag;
  explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
  void note(const char* what) {
    // Objects left over at the end of a test are destroyed after TearDown, when the list is about
    // to go; the null check keeps their last hooks from writing to it.
    if (g_calls) g_calls->push_back(tag + ":" + what);
  }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onFrame() override { note("frame"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

class LifecycleTest : public HeadlessTest {
 protected:
  std::vector<std::string> calls;
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  // Hands over the calls so far and starts an empty list.
  std::vector<std::string> take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(LifecycleTest, HooksFollowTheDocumentedOrder) {
  struct Case {
    const char* name;
    std::function<void(World&)> act;
    Calls expected;
  };
  // Each case starts from a fresh object "o" that is set up by `act` and stepped one frame.
  std::vector<Case> cases = {
      {"add to active object", [](World& w) { w.createObject("o")->add<Recorder>(); },
       {"r:create", "r:enable", "r:start", "r:frame"}},
      {"add to inactive object waits for activation",
       [](World& w) { w.createInactiveObject("o")->add<Recorder>(); }, {}},
      {"inactive then activated",
       [](World& w) {
         auto* o = w.createInactiveObject("o");
         o->add<Recorder>();
         // Adding to an inactive object runs no hook, so create and enable both come from this
         // line; start and frame follow in the step.
         o->setActive(true);
       },
       {"r:create", "r:enable", "r:start", "r:frame"}},
      {"disabled component is created but not enabled",
       [](World& w) {
         auto* o = w.createInactiveObject("o");
         // Disabled before the object becomes active, so activation creates the component and goes
         // no further.
         o->add<Recorder>()->setEnabled(false);
         o->setActive(true);
       },
       {"r:create"}},
      {"deactivated before the frame never starts",
       [](World& w) {
         auto* o = w.createObject("o");
         o->add<Recorder>();
         // Create and enable have already run by now, but start waits for the frame, so the object
         // leaves without it.
         o->setActive(false);
       },
       {"r:create", "r:enable", "r:disable"}},
      {"destroy is deferred to the end of the frame",
       [](World& w) {
         auto* o = w.createObject("o");
         o->add<Recorder>();
         // The object still lives through the coming frame, so start and frame run before disable
         // and destroy.
         w.destroy(o);
       },
       {"r:create", "r:enable", "r:start", "r:frame", "r:disable", "r:destroy"}},
      {"destroy immediate",
       [](World& w) {
         auto* o = w.createObject("o");
         o->add<Recorder>();
         // No frame runs in between, so start and frame are absent.
         w.destroyImmediate(o);
       },
       {"r:create", "r:enable", "r:disable", "r:destroy"}},
      {"never-activated object is destroyed without hooks",
       [](World& w) {
         auto* o = w.createInactiveObject("o");
         o->add<Recorder>();
         // Create never ran, so there is no destroy to match it.
         w.destroyImmediate(o);
       },
       {}},
  };
  for (auto& c : cases) {
    // Drops the disable and destroy calls logged by the cleanup at the end of the previous case.
    take();
    c.act(world());
    h.stepFrames(1);
    EXPECT_EQ(take(), c.expected) << c.name;
    for (auto* r : world().rootObjects(world().activeScene())) world().destroyImmediate(r);
  }
}

TEST_F(LifecycleTest, ParentActivationReachesChildrenInPreOrder) {
  auto* parent = world().createInactiveObject("p");
  parent->add<Recorder>("p");
  // The child's own flag is on, but it stays inactive because its parent is. No hook runs until
  // the parent is activated.
  auto* child = world().createObject("c", parent);
  child->add<Recorder>("c");
  EXPECT_FALSE(child->activeInHierarchy());
  parent->setActive(true);
  EXPECT_EQ(take(), (Calls{"p:create", "p:enable", "c:create", "c:enable"}));
  parent->setActive(false);
  EXPECT_EQ(take(), (Calls{"p:disable", "c:disable"}));
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenFirst) {
  auto* parent = world().createObject("p");
  parent->add<Recorder>("p");
  world().createObject("c", parent)->add<Recorder>("c");
  take();
  world().destroyImmediate(parent);
  // Disable goes from parent to child and destroy from child to parent, so a parent still exists
  // while its children are being destroyed.
  EXPECT_EQ(take(), (Calls{"p:disable", "c:disable", "c:destroy", "p:destroy"}));
  EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(HeadlessTest, HandlesGoStaleAfterDestroyAndStayStaleAfterReuse) {
  SceneObject* a = world().createObject("a");
  auto* comp = a->add<Component>();
  ObjectRef ref(a);
  Ref<Component> cref(comp);
  EXPECT_TRUE(ref);
  world().destroy(a);
  EXPECT_TRUE(ref) << "destruction is deferred to the end of the frame";
  EXPECT_TRUE(a->isDestroying());
  // The end of this frame carries out the destruction and frees the slot.
  h.stepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  SceneObject* b = world().createObject("b");  // reuses the slot
  b->add<Component>();
  // Same index as the old object, so the index alone cannot tell the two apart. The old handle
  // must still be refused, or it would quietly point at b.
  EXPECT_EQ(b->id().index, ref.id().index);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
}

TEST_F(HeadlessTest, TransformsComposeThroughParents) {
  auto* p = world().createObject("p");
  p->setLocalPosition({1, 2, 0});
  p->setLocalRotation(90);
  p->setLocalScale({2, 2, 1});
  auto* c = world().createObject("c", p);
  // Scale, then rotate, then move: (1,0) doubled is (2,0), turned by 90 degrees it is (0,2), and
  // adding the parent's (1,2) gives (1,4).
  c->setLocalPosition({1, 0, 0});
  Vec3 wp = c->position();
  EXPECT_NEAR(wp.x, 1, 1e-5);
  EXPECT_NEAR(wp.y, 4, 1e-5);
  // Sets the world position, so the parent's transform has to be undone to find the local one.
  c->setPosition({5, 5, 0});
  EXPECT_NEAR(c->position().x, 5, 1e-5);
  EXPECT_NEAR(c->position().y, 5, 1e-5);
  // Re-parenting keeps the world pose by default.
  c->setParent(nullptr);
  EXPECT_NEAR(c->localPosition().x, 5, 1e-5);
  // The scale of 2 came from the parent; without a parent it has to become the child's own to keep
  // the world pose.
  EXPECT_NEAR(c->localScale().x, 2, 1e-5);
  EXPECT_EQ(p->find("c"), nullptr);
}

TEST_F(HeadlessTest, ScenesUnloadTheirObjectsButKeepPersistentOnes) {
  SceneId s = world().createScene("A");
  world().setActiveScene(s);
  auto* keep = world().createObject("keep");
  world().keepAcrossScenes(keep);
  world().createObject("gone");
  std::vector<std::string> unloaded;
  world().sceneUnloaded.add([&](const SceneInfo& i) { unloaded.push_back(i.name); });
  // Takes effect at once: the checks below run without a step.
  world().unloadScene(s);
  EXPECT_EQ(unloaded, (std::vector<std::string>{"A"}));
  EXPECT_NE(world().findObject("keep"), nullptr);
  EXPECT_EQ(world().findObject("gone"), nullptr);
}

// ---------------------------------------------------------------- events

TEST(EventTest, SnapshotSurvivesRemovalAdditionAndDestructionMidRaise) {
  struct Case {
    const char* name;
    int expectedFirstRaise;
    int expectedSecondRaise;
  };
  // 1: handler removes itself; 2: handler removes the next one; 3: handler adds one.
  {
    Event<> e;
    int calls = 0;
    // Declared before the handler, which captures it by reference; add() fills it in before the
    // first raise.
    EventToken self = 0;
    self = e.add([&] {
      ++calls;
      e.remove(self);
    });
    e.add([&] { ++calls; });
    // Both handlers run, which makes 2. The next raise finds just the other one and makes 3.
    e.raise();
    EXPECT_EQ(calls, 2) << "removing itself";
    e.raise();
    EXPECT_EQ(calls, 3);
  }
  {
    Event<> e;
    int calls = 0;
    EventToken second = 0;
    e.add([&] {
      ++calls;
      e.remove(second);
    });
    // Adds 100, so a call that should have been skipped is plain in the sum.
    second = e.add([&] { calls += 100; });
    e.raise();
    EXPECT_EQ(calls, 1) << "a handler removed mid-raise is skipped";
  }
  {
    Event<> e;
    int calls = 0;
    e.add([&] {
      ++calls;
      e.add([&] { calls += 10; });
    });
    e.raise();
    EXPECT_EQ(calls, 1) << "added mid-raise runs from the next raise";
    e.raise();
    // The second raise runs the first handler and the one added last time: 1 + 1 + 10 = 12. The
    // handler it adds on the way waits for a third raise.
    EXPECT_EQ(calls, 12);
  }
  {
    // On the heap so that a handler can delete it during the raise. After that, raise() must not
    // touch the event or call the second handler.
    auto* e = new Event<int>();
    int calls = 0;
    e->add([&](int) {
      ++calls;
      delete e;
    });
    e->add([&](int) { ++calls; });
    e->raise(1);
    EXPECT_EQ(calls, 1) << "destroying the emitter mid-raise stops the raise";
  }
}

TEST(EventTest, OrderAndTokens) {
  Event<int> e;
  std::vector<int> seen;
  auto a = e.add([&](int v) { seen.push_back(v * 1); });
  e.add([&](int v) { seen.push_back(v * 2); });
  e.raise(3);
  e.remove(a);
  // Removing a token twice, or one that was never given out, must leave the other handler alone.
  e.remove(a);
  e.remove(999);
  e.raise(1);
  // The first raise gives 3 and 6; after the removal, 1 * 2 gives 2.
  EXPECT_EQ(seen, (std::vector<int>{3, 6, 2}));
  Event<> none;
  none.raise();
  {
    // The connection removes its handler when the scope ends, so the count goes from two back to
    // one.
    Connection c(e, [&](int) { seen.push_back(-1); });
    EXPECT_EQ(e.count(), 2u);
  }
  EXPECT_EQ(e.count(), 1u);
}

namespace {
struct Listener : Component {
  int heard = 0;
  // Sums the values, so a call too many or too few changes the total.
  void hear(int v) { heard += v; }
};
class ConnectionTest : public HeadlessTest {};
}  // namespace

TEST_F(ConnectionTest, NeitherSideDanglesWhenTheOtherDiesFirst) {
  {  // a connection outliving its event knows and does nothing
    auto e = std::make_unique<Event<int>>();
    Connection c = e->connect([](int) {});
    EXPECT_TRUE(c.connected());
    e.reset();
    EXPECT_FALSE(c.connected());
    // Must not reach for the event, which is already gone.
    c.reset();
  }
  {  // a connection follows its event when the event moves
    Event<int> a;
    int seen = 0;
    Connection c = a.connect([&](int v) { seen += v; });
    Event<int> b(std::move(a));
    b.raise(2);
    EXPECT_EQ(seen, 2);
    // The connection was made on a, so emptying b proves that it now points at the moved event.
    c.reset();
    EXPECT_TRUE(b.empty());
  }
  {  // a handler tied to a component goes with the component
    Event<int> e;
    auto* o = world().createObject("listener");
    auto* l = o->add<Listener>();
    e.add(l, &Listener::hear);
    // The lambda uses l, so it is added with l as its owner and goes when l does. Together the two
    // handlers make 1 + 10 = 11.
    e.add(l, [l](int v) { l->heard += 10 * v; });
    e.raise(1);
    EXPECT_EQ(l->heard, 11);
    world().destroyImmediate(o);
    EXPECT_TRUE(e.empty());
    // Would call into a destroyed component if either handler were still there.
    e.raise(1);
  }
  {  // a component outliving the event it listened to is destroyed cleanly
    auto* o = world().createObject("listener");
    auto* l = o->add<Listener>();
    {
      Event<int> e;
      e.add(l, &Listener::hear);
      e.raise(3);
    }
    EXPECT_EQ(l->heard, 3);
    // The event died first, so the component must not try to remove its handler from it.
    world().destroyImmediate(o);
  }
  {  // a listener destroyed by an earlier handler of the same raise is not called
    Event<int> e;
    auto* o = world().createObject("listener");
    auto* l = o->add<Listener>();
    // Added first so that it runs first and destroys the listener before its turn in the same
    // raise. The one handler left at the end is this one.
    e.add([&](int) { world().destroyImmediate(o); });
    e.add(l, &Listener::hear);
    e.raise(1);
    EXPECT_EQ(e.count(), 1u);
  }
  {  // a group made while enabled drops together and can be made again
    Event<int> a, b;
    auto* l = world().createObject("listener")->add<Listener>();
    Connections group;
    group += a.connect(l, &Listener::hear);
    group += b.connect(l, &Listener::hear);
    a.raise(1);
    b.raise(2);
    // Drops both connections, so the two raises of 100 add nothing to 1 + 2 = 3. The group stays
    // usable, and the new connection brings the total to 7.
    group.reset();
    a.raise(100);
    b.raise(100);
    EXPECT_EQ(l->heard, 3);
    EXPECT_TRUE(a.empty() && b.empty());
    group += a.connect(l, &Listener::hear);
    a.raise(4);
    EXPECT_EQ(l->heard, 7);
  }
}

// ---------------------------------------------------------------- sequences

namespace {
struct Stepper : Component {
  std::vector<std::string> log;
  Task child() {
    log.push_back("child");
    co_await nextFrame();
    log.push_back("child done");
  }
  Task run() {
    log.push_back("begin");
    co_await nextFrame();
    log.push_back("f1");
    co_await seconds(0.1f);
    log.push_back("waited");
    // The child runs up to its own first wait in the same frame, and this sequence goes on once
    // the child is done.
    co_await child();
    log.push_back("end");
  }
};
}  // namespace

TEST_F(HeadlessTest, SequencesRunToFirstWaitThenFollowTheirWaits) {
  auto* s = world().createObject("s")->add<Stepper>();
  // Runs up to the first wait right here, so begin is logged before any step.
  SequenceRef ref = s->startSequence(s->run());
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
  h.stepFrames(1);
  EXPECT_EQ(s->log.back(), "f1");
  h.stepFrames(2);
  EXPECT_EQ(s->log.back(), "f1") << "0.1 s is 3 frames at 1/30 s";
  // The third frame of the wait: waited and child are logged in one go. In the next frame child
  // done and end follow together.
  h.stepFrames(1);
  EXPECT_EQ(s->log.back(), "child");
  h.stepFrames(1);
  EXPECT_EQ(s->log.back(), "end");
  EXPECT_FALSE(ref.running());
}

TEST_F(HeadlessTest, SequencesStopWithTheirOwnerAndStandStillWhenPaused) {
  auto* s = world().createObject("s")->add<Stepper>();
  SequenceRef ref = s->startSequence(s->run());
  h.stepFrames(1);
  world().time.timeScale = 0;
  h.stepFrames(30);
  EXPECT_EQ(s->log.back(), "f1") << "scaled waits stand still at time scale 0";
  world().time.timeScale = 1;
  // Disabling the owner ends its sequences at once, without waiting for a step.
  s->setEnabled(false);
  EXPECT_FALSE(ref.running());
  // Ten frames are well over the 0.1 s wait, so a sequence that had survived would have moved on.
  h.stepFrames(10);
  EXPECT_EQ(s->log.back(), "f1");
  EXPECT_EQ(world().sequenceCount(), 0u);
}

TEST_F(HeadlessTest, ASequenceMayDisableItsOwnOwner) {
  struct SelfStop : Component {
    int after = 0;
    Task run() {
      co_await nextFrame();
      // Stops the sequence from inside itself. The code runs on to its next wait, so after reaches
      // 1, and it is never resumed to make it 2. The coroutine's state must not be freed while it
      // is still running.
      setEnabled(false);
      ++after;
      co_await nextFrame();
      ++after;
    }
  };
  auto* c = world().createObject("x")->add<SelfStop>();
  c->startSequence(c->run());
  h.stepFrames(5);
  EXPECT_EQ(c->after, 1);
  EXPECT_EQ(world().sequenceCount(), 0u);
}
