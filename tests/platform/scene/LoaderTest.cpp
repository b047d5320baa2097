/*
 * Steps a test world frame by frame to check how SceneLoader swaps scenes. A background load is
 * parsed by a worker, fetches the assets it names, waits at 0.9 progress until allowActivation is
 * set, and then replaces the old scene during a frame. loadNow and activate do the swap at once.
 * The tests watch the world's objects, the order of the loaded and unloaded signals and the shared
 * Resources cache, and check that a failed load leaves the old scene standing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/scene/TestTypes.h"

using namespace plat;
using namespace scenetest;

namespace {

class LoaderTest : public SceneTest {
 protected:
  LoaderTest() : loader(world()) {
    world().sceneLoaded.add([this](const SceneInfo& s) { events.push_back("loaded " + s.name); });
    world().sceneUnloaded.add([this](const SceneInfo& s) { events.push_back("unloaded " + s.name); });
  }
  // Steps frames until the worker has parsed the file (no wall-clock waits).
  void stepUntilReady(const SceneLoadOperation& op) {
    // Also stops on isDone, because a failed load may finish without passing 0.9. A failed
    // assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE(h.stepUntil([&] { return op.progress() >= 0.9f || op.isDone(); }, 1'000'000));
  }
  SceneLoader loader;
  std::vector<std::string> events;
};

TEST_F(LoaderTest, AHeldLoadWaitsAtNinetyPercentThenReplacesTheScenesWhenAllowed) {
  loader.loadNow("Small");
  SceneObject* kept = world().createObject("Kept");
  world().keepAcrossScenes(kept);
  // Drops the "loaded Small" entry so that the final list holds the swap alone.
  events.clear();

  auto op = loader.loadAsync("Other");
  EXPECT_FALSE(op->isDone());
  EXPECT_LT(op->progress(), 0.9f);
  stepUntilReady(*op);
  // Ten more frames prove that the load is really held and not just one step short of activating.
  h.stepFrames(10);
  // Held: the old scene runs on, the new one does not exist yet.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(world().findObject("SmallRoot"), nullptr);
  EXPECT_EQ(world().findObject("OtherRoot"), nullptr);
  EXPECT_TRUE(events.empty());

  op->allowActivation = true;
  h.stepFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(world().findObject("SmallRoot"), nullptr);
  SceneObject* root = world().findObject("OtherRoot");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->activeInHierarchy());
  EXPECT_EQ(root->get<Other>()->value, 2);
  EXPECT_EQ(root->scene(), op->scene());
  EXPECT_EQ(world().activeScene(), op->scene());
  // The kept object does not make its old scene count as loaded.
  EXPECT_EQ(world().loadedScenes(), std::vector<SceneId>{op->scene()});
  EXPECT_EQ(world().findObject("Kept"), kept);
  // The old scene is reported gone before the new one is reported loaded.
  EXPECT_EQ(events, (std::vector<std::string>{"unloaded Small", "loaded Other"}));
}

TEST_F(LoaderTest, ActivationAllowedBeforeTheSceneIsReadyHappensAsSoonAsItIs) {
  auto op = loader.loadAsync("Other");
  // Set before any frame has run, so the operation never has to pause at 0.9.
  op->allowActivation = true;
  ASSERT_TRUE(h.stepUntil([&] { return op->isDone(); }, 1'000'000));
  EXPECT_NE(world().findObject("OtherRoot"), nullptr);
  EXPECT_EQ(events, std::vector<std::string>{"loaded Other"});
}

TEST_F(LoaderTest, ALoadEndsAtTheFrameAfterItStartsHoweverLongItsWorkerTakes) {
  // Each round races a fresh worker against the next frame; the loader waits for it.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    auto op = loader.loadAsync(round % 2 ? "Other" : "AllKinds");
    EXPECT_FLOAT_EQ(op->progress(), 0.05f) << "the worker's own steps are not seen";
    op->allowActivation = true;
    // One step is enough because waitForWorker is left at its default here, which makes the frame
    // wait for the parse.
    h.stepFrames(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
  }
}

TEST_F(LoaderTest, AWindowsLoaderTakesTheResultWhenReadyWithoutWaiting) {
  // Without waiting, the frame in which the load ends depends on the worker's speed, so the test
  // steps until it is done instead of counting frames.
  loader.waitForWorker = false;
  auto op = loader.loadAsync("Other");
  op->allowActivation = true;
  ASSERT_TRUE(h.stepUntil([&] { return op->isDone(); }, 1'000'000));
  EXPECT_NE(world().findObject("OtherRoot"), nullptr);
}

TEST_F(LoaderTest, AssetsNothingHoldsAreFreedAfterALoad) {
  loader.loadNow("Small");
  ASSERT_TRUE(Resources::isCached<TextAsset>("Xml/hello"));
  loader.loadNow("Other");
  EXPECT_FALSE(Resources::isCached<TextAsset>("Xml/hello"));

  // A handle held across the change keeps its asset.
  loader.loadNow("Small");
  // A second handle to the asset, independent of the Probe that is destroyed with its scene.
  Asset<TextAsset> held = world().findObject("SmallRoot")->get<Probe>()->text;
  loader.loadNow("Other");
  EXPECT_TRUE(Resources::isCached<TextAsset>("Xml/hello"));
  held.reset();
  // Letting go of the last handle does not free the asset by itself; this call does, and returns
  // how many it dropped.
  EXPECT_EQ(Resources::freeUnreferenced(), 1u);
  EXPECT_FALSE(Resources::isCached<TextAsset>("Xml/hello"));
}

TEST_F(LoaderTest, AHeldLoadFetchesTheAssetsItsFileNamesBeforeReportingReady) {
  // One asset per frame spreads the fetching out, so that progress between 0.8 and 0.9 can be
  // observed.
  loader.preloadsPerFrame = 1;
  auto op = loader.loadAsync("Preload");
  std::vector<float> seen;
  ASSERT_TRUE(h.stepUntil([&] {
    seen.push_back(op->progress());
    return op->progress() >= 0.9f;
  }, 1'000'000));
  // Progress may stand still but never go back.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
  // Six files fetched singly have to leave at least four samples strictly between the two marks.
  EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0.8f && p < 0.9f; }), 4);
  // Ready: every named asset is cached (once each), no object exists yet, and
  // freeing unreferenced assets meanwhile does not drop them.
  Resources::freeUnreferenced();
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Resources::isCached<TextAsset>("Xml/p" + std::to_string(i))) << i;
  EXPECT_EQ(world().findObject("P0"), nullptr);

  op->allowActivation = true;
  h.stepFrames(1);
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(world().findObject("P3")->get<Probe>()->text->text, "text 3\n");
  // Both objects name the same file and must share one cached asset, hence the pointer comparison.
  EXPECT_EQ(world().findObject("Again")->get<Probe>()->text.get(), world().findObject("P0")->get<Probe>()->text.get());
  loader.loadNow("Other");
  // The finished operation is still in scope, so it must have released its preloaded assets by
  // now, or p3 would remain cached.
  EXPECT_FALSE(Resources::isCached<TextAsset>("Xml/p3"));
}

// Sees, when its scene wakes up, whether the scene before it is still there.
class Witness : public Component {
 public:
  // Starts as true so that the test fails if onCreate never runs.
  bool sawPrevious = true;
  std::uint64_t startFrame = 0;

 protected:
  void onCreate() override { sawPrevious = world().findObject("SmallRoot") != nullptr; }
  void onStart() override { startFrame = world().time.frameCount; }
};

TEST_F(LoaderTest, TheOldSceneIsGoneBeforeTheNewOneWakesUpAndStartsInTheActivationFrame) {
  // Registered before the scene text that names the type is parsed.
  types().component<Witness>("Witness");
  loader.loadNow("Small");
  SceneDesc d = parseSceneText(R"({"objects":[{"name":"W","components":[{"type":"Witness"}]}]})", "w.scene.json");
  // Swaps at once, without a worker: onCreate has already run when this returns, while onStart
  // waits for the next frame.
  SceneId id = loader.activate("W", d);
  auto* w = world().findObject("W")->get<Witness>();
  EXPECT_FALSE(w->sawPrevious);
  EXPECT_EQ(world().activeScene(), id);
  h.stepFrames(1);
  EXPECT_EQ(w->startFrame, world().time.frameCount);
}

struct FailCase {
  const char* scene;
  const char* message;
};

TEST_F(LoaderTest, AFailedBackgroundLoadStopsTheFrameWithItsMessageAndKeepsTheOldScene) {
  // LateFault passes the worker and fails during building, yet SmallRoot must survive it, so the
  // old scene may be removed only once the new one has been built. The last case points at a scene
  // that exists, but a path is not accepted as a name.
  const FailCase cases[] = {
      {"Broken", "dangling reference \"A/Nowhere\""},              // found by the worker
      {"Unknown", "unknown type \"NoSuchType\""},                  // found by the worker
      {"LateFault", "dangling reference \"A/B\""},                 // found while building
      {"NoSuchScene", "no scene named \"NoSuchScene\""},
      {"../scenes/Small", "no scene named"},
  };
  loader.loadNow("Small");
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.scene);
    events.clear();
    // Even an unknown name does not throw here; the error comes out of a later stepFrames.
    auto op = loader.loadAsync(c.scene);
    op->allowActivation = true;
    std::string message;
    // The limit turns a load that never fails into a failed test instead of an endless loop.
    for (int i = 0; i < 1'000'000 && message.empty(); ++i) {
      try {
        h.stepFrames(1);
      } catch (const SceneError& e) {
        message = e.what();
      }
    }
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    // A failed load has to leave the queue, or it would still be pending in the next round.
    EXPECT_EQ(loader.pendingCount(), 0u);
    EXPECT_NE(world().findObject("SmallRoot"), nullptr);
    EXPECT_TRUE(h.log().contains(std::string("scene \"") + c.scene + "\" failed to load"));
  }
}

TEST_F(LoaderTest, ALoadWhoseCallerRecoversOnlyMarksItsFailure) {
  loader.loadNow("Small");
  for (const char* scene : {"Broken", "LateFault", "NoSuchScene"}) {
    SCOPED_TRACE(scene);
    auto op = loader.loadAsync(scene);
    // The failure then stays in the operation, to be read through failed() and error(), and the
    // frames go on.
    op->throwOnFailure = false;
    op->allowActivation = true;
    for (int i = 0; i < 1'000'000 && !op->isDone(); ++i) h.stepFrames(1);  // throws nothing
    EXPECT_TRUE(op->failed());
    EXPECT_NE(op->error().find(scene == std::string("NoSuchScene") ? "no scene named" : "dangling reference"),
              std::string::npos)
        << op->error();
    EXPECT_EQ(loader.pendingCount(), 0u);
    EXPECT_NE(world().findObject("SmallRoot"), nullptr);
  }
  // The loader must not log the failure either in this mode.
  EXPECT_FALSE(h.log().contains("failed to load")) << "the caller reports it";
}

TEST_F(LoaderTest, ALoaderClosedWhileItsWorkerReadsLeavesNothingBehind) {
  std::shared_ptr<SceneLoadOperation> op;
  {
    SceneLoader second(world());
    // The operation is shared, so it outlives the loader that started it and can still be asked
    // about its state.
    op = second.loadAsync("AllKinds");
  }
  h.stepFrames(2);
  // Neither finished nor failed: a load whose loader has gone stays open and builds nothing.
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(world().findObject("Root"), nullptr);
  // The second loader neither took the first one's place while it lived nor cleared it when it was
  // destroyed.
  EXPECT_EQ(SceneLoader::of(world()), &loader) << "the world's loader stays the first one";
}

}  // namespace
