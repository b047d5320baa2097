/*
 * Runs the legacy client and the older texture cache against the loopback server while a headless
 * world steps frames. Tests start a sequence by hand, let settle() or settleAll() turn frames
 * until it ends, then compare the client's fields with the requests the server recorded. Scenario
 * and installed list have to be in place before load(), because the app is chosen while that
 * sequence runs.
 */
#include "modules/server/WebTextureCache.h"
#include "tests/modules/server/ServerFixture.h"

namespace servertest {
namespace {

using Server::ServerManager;
using Server::Texture;

class LegacyServerTest : public ServerTest {
 protected:
  ServerManager* legacy() { return ServerManager::Instance(); }
  void load() {
    legacy()->startSequence(legacy()->CLoadData());
    // A failed ASSERT returns from load() only; the calling test carries on and its own checks
    // then run on an unloaded client.
    ASSERT_TRUE(settle([] { return ServerManager::isLoaded; }));
  }
};

TEST_F(LegacyServerTest, PicksTheFirstAppNotInstalledAndLoadsIts94PixelIcon) {
  int completions = 0;
  ServerManager::OnLoadComplete.add([&] { ++completions; });
  EXPECT_FALSE(ServerManager::isLoaded);
  load();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(legacy()->packageName, "com.nuvra.sibling.legacy1");
  EXPECT_EQ(legacy()->appImgInfo, server->baseUrl() + "/pictures/legacy1.png");
  EXPECT_TRUE(legacy()->appName.empty());
  ASSERT_TRUE(legacy()->MoreAppThumbsSprite);
  EXPECT_EQ(legacy()->MoreAppThumbsSprite->width(), 94);
  EXPECT_EQ(legacy()->MoreAppThumbsSprite->height(), 94);
  EXPECT_FLOAT_EQ(legacy()->MoreAppThumbsSprite->pivot.y, 0.5f);
  auto reqs = server->requestsTo(standin::StandinServer::kLegacyPath);
  ASSERT_EQ(reqs.size(), 1u);
  using Fields = std::vector<std::pair<std::string, std::string>>;
  // Vectors of pairs are compared, so a changed order or an extra field fails too.
  EXPECT_EQ(reqs[0].form, (Fields{{"package", "com.nuvra.glimmerfoot.one"}, {"os", "android"}}));
  // A handler added after the load is never called.
  int late = 0;
  ServerManager::OnLoadComplete.add([&] { ++late; });
  h->stepFrames(5);
  EXPECT_EQ(late, 0);
}

TEST_F(LegacyServerTest, InstalledAppsAreSkipped) {
  // With legacy1 listed as installed, the choice moves on to legacy2.
  legacy()->_install_list = {"com.nuvra.sibling.legacy1"};
  EXPECT_TRUE(legacy()->GetInstallStatus("com.nuvra.sibling.legacy1"));
  load();
  EXPECT_EQ(legacy()->packageName, "com.nuvra.sibling.legacy2");
}

TEST_F(LegacyServerTest, AFailedListChoosesNothingButStillFinishes) {
  server->setScenario("server_error");
  load();
  EXPECT_TRUE(legacy()->packageName.empty());
  EXPECT_TRUE(legacy()->appImgInfo.empty());
  EXPECT_FALSE(legacy()->MoreAppThumbsSprite);
  EXPECT_EQ(server->countTo("/pictures/legacy1.png"), 0u);
}

TEST_F(LegacyServerTest, OlderCacheAnswersWithTheTextureAndRetriesFailures) {
  auto* cache = Server::WebTextureCache::Instance();
  // failed starts non-null, so finding nullptr later proves the callback assigned it.
  Texture first, second, failed = std::make_shared<plat::Picture>();
  int answers = 0;
  cache->startSequence(cache->CGetTexture(picture("legacy2.png"), [&](Texture t) {
    first = t;
    ++answers;
  }));
  cache->startSequence(cache->CGetTexture(picture("missing.png"), [&](Texture t) {
    failed = t;
    ++answers;
  }));
  settleAll();
  EXPECT_EQ(answers, 2);
  ASSERT_TRUE(first);
  EXPECT_EQ(failed, nullptr);
  EXPECT_TRUE(log().contains("HTTP 404"));
  // Cached: answered within the call, the same texture.
  cache->startSequence(cache->CGetTexture(picture("legacy2.png"), [&](Texture t) { second = t; }));
  EXPECT_EQ(second, first);
  // No callback is needed: the second count for missing.png shows that the failure was not cached.
  cache->startSequence(cache->CGetTexture(picture("missing.png"), nullptr));
  settleAll();
  EXPECT_EQ(server->countTo("/pictures/missing.png"), 2u);
  EXPECT_EQ(server->countTo("/pictures/legacy2.png"), 1u);
}

}  // namespace
}  // namespace servertest
