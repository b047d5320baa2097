/*
 * Checks how resource names are resolved and how loaded assets are cached, shared and freed. Each
 * test writes files into a temporary folder whose content and generated subfolders are the roots,
 * then loads them as Blob, a small kind whose loader counts its calls. That counter, the captured
 * log and the number returned by freeUnreferenced show what the cache did. The base fixture resets
 * the global Resources state around each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/scene/TestTypes.h"

using namespace plat;
using namespace scenetest;

namespace {

struct Blob {
  std::string bytes;
  static int loads;
};
int Blob::loads = 0;

class ResourcesTest : public SceneTest {
 protected:
  ResourcesTest() {
    // Process id and test name together keep test processes that run at the same time out of each
    // other's folders.
    base_ = std::filesystem::temp_directory_path() / ("scene-res-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(base_);
    // Replaces the fixtures root set by the base constructor, which has already run. Order
    // matters: content is searched before generated.
    Resources::setRoots({base_ / "content", base_ / "generated"});
    // The counter is static and would otherwise carry over from the previous test.
    Blob::loads = 0;
    Resources::registerKind<Blob>(
        "blob", {".blob", ".bin"},
        [](const ResourceFile& f) -> std::shared_ptr<Blob> {
          // Counted before the read, so a load that fails is counted as well.
          ++Blob::loads;
          std::string bytes = Resources::readFile(f.path);
          if (bytes == "broken") throw std::runtime_error("not a blob");
          return std::make_shared<Blob>(Blob{bytes});
        },
        [] { return std::make_shared<Blob>(Blob{"placeholder"}); });
  }
  ~ResourcesTest() override { std::filesystem::remove_all(base_); }
  void write(const std::string& rel, const std::string& text) {
    auto p = base_ / rel;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the test goes on to load it.
    std::ofstream(p) << text;
  }
  std::filesystem::path base_;
};

TEST_F(ResourcesTest, NamesResolveThroughRootsInOrderAndExtensionsInOrder) {
  write("content/Sound/a.bin", "content bin");
  write("content/Sound/a.blob", "content blob");
  write("generated/Sound/a.blob", "generated blob");
  write("generated/Sound/b.bin", "generated only");
  // Three files fit this name. The root decides first, which rules out generated, and then the
  // order of extensions puts .blob before .bin.
  EXPECT_EQ(Resources::load<Blob>("Sound/a")->bytes, "content blob");
  EXPECT_EQ(Resources::load<Blob>("Sound/b")->bytes, "generated only");
  EXPECT_EQ(Resources::load<Blob>("Sound/a.bin")->bytes, "content bin");
  // The same name of another kind finds nothing: kinds have their own extensions.
  EXPECT_FALSE(Resources::exists<TextAsset>("Sound/a"));
}

TEST_F(ResourcesTest, NamesThatLeaveTheRootsFindNothing) {
  write("content/inside.blob", "in");
  // Placed directly above the content root, so ../secret would find a real file if the name were
  // followed. In the same way ./inside points at an existing file and is still refused.
  write("secret.blob", "out");
  for (const char* name : {"../secret", "/etc/passwd", "a/../../secret", "./inside", "", "a//b", "C:\\x", "..\\secret"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Resources::resolve(name, {".blob"}).has_value());
    EXPECT_EQ(Resources::load<Blob>(name)->bytes, "placeholder");
  }
  EXPECT_TRUE(Resources::exists<Blob>("inside"));
}

TEST_F(ResourcesTest, MissingOrBrokenAssetsLogOnceAndGiveThePlaceholder) {
  write("content/bad.blob", "broken");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Resources::load<Blob>("missing")->bytes, "placeholder");
    EXPECT_EQ(Resources::load<Blob>("bad")->bytes, "placeholder");
  }
  EXPECT_EQ(h.log().count("cannot load blob \"missing\""), 1u);
  EXPECT_EQ(h.log().count("cannot load blob \"bad\": not a blob"), 1u);
  // The missing file never reaches the loader, and the broken one reaches it once in three rounds,
  // so a failure is remembered like a result.
  EXPECT_EQ(Blob::loads, 1);
  // Once the content is there, a fresh look finds it.
  write("content/missing.blob", "here now");
  // Also forgets remembered failures; without this call the name would keep giving the
  // placeholder.
  Resources::freeUnreferenced();
  EXPECT_EQ(Resources::load<Blob>("missing")->bytes, "here now");
}

TEST_F(ResourcesTest, AnAssetIsSharedWhileHeldAndFreedWhenNothingHoldsIt) {
  write("content/x.blob", "x");
  write("content/y.blob", "y");
  Asset<Blob> a = Resources::load<Blob>("x");
  Asset<Blob> b = Resources::load<Blob>("x");
  // The returned handle is dropped at once, but y stays cached until freeUnreferenced runs.
  Resources::load<Blob>("y");
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(Blob::loads, 2);
  EXPECT_EQ(Resources::freeUnreferenced(), 1u);  // y
  EXPECT_TRUE(Resources::isCached<Blob>("x"));
  a.reset();
  EXPECT_EQ(Resources::freeUnreferenced(), 0u);  // b still holds x
  b.reset();
  EXPECT_EQ(Resources::freeUnreferenced(), 1u);
  EXPECT_FALSE(Resources::isCached<Blob>("x"));
  Resources::load<Blob>("x");
  EXPECT_EQ(Blob::loads, 3);
}

struct Bundle {
  Asset<Blob> part;
};

TEST_F(ResourcesTest, FreeingAnAssetAlsoFreesWhatOnlyItHeld) {
  write("content/part.blob", "p");
  write("content/whole.bundle", "");
  Resources::registerKind<Bundle>("bundle", {".bundle"}, [](const ResourceFile&) {
    return std::make_shared<Bundle>(Bundle{Resources::load<Blob>("part")});
  });
  {
    Asset<Bundle> b = Resources::load<Bundle>("whole");
    EXPECT_EQ(b->part->bytes, "p");
    EXPECT_EQ(Resources::freeUnreferenced(), 0u);
  }
  // One call has to free both: whole goes first, and only then does part lose its last holder.
  EXPECT_EQ(Resources::freeUnreferenced(), 2u);
  EXPECT_EQ(Resources::cachedCount(), 0u);
}

TEST_F(ResourcesTest, AMissingAssetInASceneIsLoggedNotFatal) {
  Resources::setRoots({fixtures()});
  SceneDesc d = parseSceneText(R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"text":"Xml/absent"}}]}]})",
                               "scenes/a.scene.json");
  auto roots = buildInactive(world(), d);
  // The object is still built, with the reference left empty.
  EXPECT_FALSE(roots.front()->get<Probe>()->text);
  EXPECT_TRUE(h.log().contains("scenes/a.scene.json: object \"A\", field \"Probe.text\": missing asset \"Xml/absent\""));
}

}  // namespace
