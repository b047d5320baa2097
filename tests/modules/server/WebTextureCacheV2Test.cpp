/*
 * Checks the shared picture cache by address: who gets a download's result, what is kept, and what
 * is asked for again. Requests return before the transfer ends, and their callbacks run while
 * settleAll() steps frames, except where the answer is already known and comes within the call.
 * Two maps carry the state, one for requests under way and one for finished textures, and a failed
 * download leaves nothing in the second.
 */
#include "modules/server/WebTextureCacheV2.h"
#include "tests/modules/server/ServerFixture.h"

namespace servertest {
namespace {

using Server::Texture;
using Server::WebTextureCacheV2;

class WebTextureCacheV2Test : public ServerTest {
 protected:
  struct Answer {
    int calls = 0;
    bool usedCache = false;
    Texture texture;
  };
  // The callback keeps a reference, so the Answer must outlive the request; calls would reveal a
  // second answer.
  WebTextureCacheV2::TextureCallback into(Answer& a) {
    return [&a](bool used, Texture t) {
      ++a.calls;
      a.usedCache = used;
      a.texture = std::move(t);
    };
  }
};

TEST_F(WebTextureCacheV2Test, OneDownloadPerAddressSharedByRequestsOfTheSameFrame) {
  WebTextureCacheV2* cache = WebTextureCacheV2::Instance();
  EXPECT_EQ(cache->object().name(), "WebTextureCacheV2");
  EXPECT_EQ(cache->object().scene(), plat::kPersistentScene);
  EXPECT_EQ(WebTextureCacheV2::Instance(), cache);
  Answer a, b;
  cache->GetTexture(picture("affiliate1.png"), into(a));
  // Joins the request already under way instead of starting another, which is why both report
  // usedCache false and share one texture.
  cache->GetTexture(picture("affiliate1.png"), into(b));
  EXPECT_EQ(a.calls, 0);
  settleAll();
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);
  EXPECT_FALSE(a.usedCache);
  EXPECT_FALSE(b.usedCache);
  ASSERT_TRUE(a.texture);
  EXPECT_EQ(a.texture, b.texture);
  EXPECT_EQ(server->countTo("/pictures/affiliate1.png"), 1u);
  EXPECT_TRUE(cache->requestCacheDict.empty());

  // Cached and empty addresses answer within the call.
  Answer cached, empty;
  cache->GetTexture(picture("affiliate1.png"), into(cached));
  cache->GetTexture("", into(empty));
  EXPECT_EQ(cached.calls, 1);
  EXPECT_TRUE(cached.usedCache);
  EXPECT_EQ(cached.texture, a.texture);
  EXPECT_EQ(empty.calls, 1);
  // An empty address counts as answered from the cache, with no texture.
  EXPECT_TRUE(empty.usedCache);
  EXPECT_EQ(empty.texture, nullptr);
}

TEST_F(WebTextureCacheV2Test, FailuresAnswerNoneAreLoggedWithTheAddressAndAreRetried) {
  WebTextureCacheV2* cache = WebTextureCacheV2::Instance();
  Answer missing, refused, broken;
  cache->GetTexture(picture("missing.png"), into(missing));
  cache->GetTexture("http://127.0.0.1:1/x.png", into(refused));
  cache->GetTexture(picture("broken.png"), into(broken));
  settleAll();
  for (Answer* a : {&missing, &refused, &broken}) {
    EXPECT_EQ(a->calls, 1);
    EXPECT_FALSE(a->usedCache);
    EXPECT_EQ(a->texture, nullptr);
  }
  EXPECT_TRUE(log().contains(picture("missing.png") + " : HTTP 404"));
  // Only the address is compared; the words after it depend on the connection error.
  EXPECT_TRUE(log().contains("http://127.0.0.1:1/x.png : "));
  EXPECT_TRUE(log().contains(picture("broken.png") + " : not a picture"));
  EXPECT_TRUE(cache->textureCacheDict.empty());
  Answer again;
  cache->GetTexture(picture("missing.png"), into(again));
  settleAll();
  EXPECT_EQ(again.calls, 1);
  EXPECT_EQ(server->countTo("/pictures/missing.png"), 2u);
}

TEST_F(WebTextureCacheV2Test, SpritesAreNewImagesOfTheWholeTextureCentredAt100PixelsAUnit) {
  WebTextureCacheV2* cache = WebTextureCacheV2::Instance();
  Texture s1, s2;
  int noneCalls = 0;
  cache->GetSprite(picture("notice3.png"), [&](Texture t) { s1 = t; });
  cache->GetSprite(picture("missing.png"), [&](Texture t) { noneCalls += t ? 0 : 1; });
  settleAll();
  // The picture is cached by now, so s2 is filled without stepping a frame.
  cache->GetSprite(picture("notice3.png"), [&](Texture t) { s2 = t; });
  ASSERT_TRUE(s1 && s2);
  EXPECT_NE(s1, s2);
  // Pointers are compared: the sprite must be an object apart from the cached texture.
  EXPECT_NE(s1, cache->textureCacheDict.at(picture("notice3.png")));
  EXPECT_EQ(s1->width(), 720);
  EXPECT_FLOAT_EQ(s1->pivot.x, 0.5f);
  EXPECT_FLOAT_EQ(s1->pixelsPerUnit, 100.0f);
  EXPECT_EQ(noneCalls, 1);
}

TEST(WebPicture, DecodesRealPicturesAndRefusesOversizedHeadersUnread) {
  std::string error;
  auto ok = Server::DecodePicture(standin::makePng(3, 2, 0x11223344u), 4096, &error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ok->width(), 3);
  EXPECT_EQ(ok->height(), 2);
  // The colour is read from its high byte down: 0x11 is the first channel of the pixel and 0x44
  // the fourth.
  EXPECT_EQ(ok->pixels()[0], 0x11);
  EXPECT_EQ(ok->pixels()[3], 0x44);
  // 3 x 2 against a limit of 2: one side over it is enough.
  EXPECT_FALSE(Server::DecodePicture(standin::makePng(3, 2, 0xffffffffu), 2, &error));
  EXPECT_NE(error.find("exceeds 2 pixels a side"), std::string::npos);
  EXPECT_FALSE(Server::DecodePicture("", 4096, &error));
  EXPECT_FALSE(Server::DecodePicture("GIF89a garbage", 4096, &error));
}

}  // namespace
}  // namespace servertest
