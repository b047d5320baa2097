/*
 * Follows the second client from its creation to the notice start: the request it sends by itself,
 * the forms of its log requests, the icons fetched after the answer, the version check, and the
 * end in either a forced update or the release of the lobby. Creating the instance already starts
 * the first request, so scenario, address and language are set before client() is called, and
 * handlers are added before a frame is stepped. Tests that loop over start-up cases reset the
 * shared state and build a new world for each one.
 */
#include "tests/modules/server/ServerFixture.h"

namespace servertest {
namespace {

using Server::EImageType;
using Server::InitResponse;
using Server::ServerManagerV2;
using Server::Texture;

using Fields = std::vector<std::pair<std::string, std::string>>;

class ServerManagerV2Test : public ServerTest {
 protected:
  ServerManagerV2* client() { return ServerManagerV2::Instance(); }
  void waitForInit() {
    ASSERT_TRUE(settle([this] { return client()->InitRequestDone(); }));
  }
};

TEST_F(ServerManagerV2Test, StartUpAndLogFormsCarryTheirFieldsInOrderInEitherLanguage) {
  struct Case {
    Core::ELanguage lang;
    const char* name;
  };
  for (const Case& c : {Case{Core::ELanguage::Korean, "korean"}, Case{Core::ELanguage::English, "english"}}) {
    SCOPED_TRACE(c.name);
    // The reset reaches the shell ports and build settings that the fixture filled in, so the hook
    // and the address are set again before the new world is made.
    resetAll();
    Core::ShellPorts::get().setInt = [](const std::string&, int) {};
    Core::BuildSettings::PointAtServer(server->baseUrl());
    freshWorld();
    // One server outlives both passes; without this the second language would find the first one's
    // requests as well.
    server->clearRequests();
    // Has to come before client(), whose start-up form carries the language.
    Core::GameManager::Instance()->SetLanguage(c.lang);
    ServerManagerV2* s = client();
    // The first number arrives as home and the fourth as popup, so this call reports home=1 and
    // the click below popup=1.
    s->LogShowRequest(1, 0, 0, 0, "", nullptr);
    s->LogClickRequest(0, 0, 0, 1, "com.nuvra.sibling.one", nullptr);
    // Name first, then type, while the form sends type before event_name.
    s->LogEventRequest("spring_event", "click", nullptr);
    settleAll();

    const std::string pkg = Core::BuildSettings::Get().packageName;
    auto init = server->requestsTo(standin::StandinServer::kInitPath);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].method, "POST");
    EXPECT_EQ(init[0].contentType, "application/x-www-form-urlencoded");
    // The start-up form says package_name and language where the log forms say package and
    // country, which is why it does not build on base.
    EXPECT_EQ(init[0].form, (Fields{{"package_name", pkg}, {"os", "android"}, {"language", c.name}}));
    const Fields base = {{"package", pkg}, {"os", "android"}, {"country", c.name}};
    auto with = [&base](Fields more) {
      Fields f = base;
      f.insert(f.end(), more.begin(), more.end());
      return f;
    };
    auto show = server->requestsTo(standin::StandinServer::kShowPath);
    ASSERT_EQ(show.size(), 1u);
    EXPECT_EQ(show[0].form,
              with({{"home", "1"}, {"list", "0"}, {"banner", "0"}, {"popup", "0"}, {"popup_package", ""}}));
    EXPECT_NE(show[0].body.find("popup_package="), std::string::npos);  // present, with an empty value
    auto click = server->requestsTo(standin::StandinServer::kClickPath);
    ASSERT_EQ(click.size(), 1u);
    EXPECT_EQ(click[0].form, with({{"home", "0"},
                                   {"list", "0"},
                                   {"banner", "0"},
                                   {"popup", "1"},
                                   {"click_package", "com.nuvra.sibling.one"}}));
    auto event = server->requestsTo(standin::StandinServer::kEventPath);
    ASSERT_EQ(event.size(), 1u);
    EXPECT_EQ(event[0].form, with({{"type", "click"}, {"event_name", "spring_event"}}));
  }
}

TEST_F(ServerManagerV2Test, StartUpAnswerIsKeptAndItsTwoIconsArrive) {
  std::vector<EImageType> filled;
  ServerManagerV2* s = client();
  s->infoSpriteEvent.add([&](EImageType t) { filled.push_back(t); });
  settleAll();
  EXPECT_EQ(server->countTo(standin::StandinServer::kInitPath), 1u);  // sent once, on creation
  ASSERT_TRUE(s->initResponse);
  const InitResponse& r = *s->initResponse;
  ASSERT_TRUE(r.status_info);
  EXPECT_EQ(r.status_info->version, "0.1.0");
  EXPECT_EQ(r.status_info->version_code, 1);
  EXPECT_EQ(r.popup_period, 24);
  // Too large for 32 bits, so time has to stay a 64-bit field.
  EXPECT_EQ(r.time, 1767225600000);
  ASSERT_EQ(r.popup_list.size(), 1u);
  EXPECT_EQ(r.popup_list[0].img, "notice1.png");
  EXPECT_EQ(r.popup_list[0].fix_date, 20260101);
  ASSERT_TRUE(r.youtube_info);
  EXPECT_EQ(r.youtube_info->link, server->baseUrl() + "/pages/channel");

  EXPECT_EQ(filled.size(), 2u);
  for (EImageType t : {EImageType::moreImageType, EImageType::youtubeImageType}) {
    const Texture& icon = s->moreInfoSprite[static_cast<std::size_t>(t)];
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 160);
    EXPECT_FLOAT_EQ(icon->pixelsPerUnit, 100.0f);
    EXPECT_FLOAT_EQ(icon->pivot.x, 0.5f);
  }
  // Development builds log the exchange with colour marks.
  const std::string url = server->baseUrl() + ServerManagerV2::OTHER_V2_URL;
  EXPECT_TRUE(log().contains("<color=blue>Request :</color> url:" + url +
                             "\npackage_name=com.nuvra.bramblecove&os=android&language=korean"));
  EXPECT_TRUE(log().contains("<color=green>Response :</color> {"));
  EXPECT_EQ(log().errorCount(), 0u);
  // The server's clock moves on with the running clock.
  const std::int64_t t0 = s->CurrentTimeMS();
  h->stepSeconds(1.0f);
  // Only the advance is compared: one stepped second must add 960 to 1040 ms.
  EXPECT_NEAR(static_cast<double>(s->CurrentTimeMS() - t0), 1000.0, 40.0);
}

TEST_F(ServerManagerV2Test, IconsLoadOnlyWhenBothInfosArePresent) {
  struct Case {
    const char* name;
    nlohmann::json init;
    std::size_t icons;
  };
  const std::string more = "{base}/pictures/more.png", yt = "{base}/pictures/youtube.png";
  // Both records must be present before either icon is fetched. The fourth case passes that gate
  // with an empty icon address, which is skipped, so only the youtube picture is loaded: 1.
  const std::vector<Case> cases = {
      {"no youtube_info", {{"more_info", {{"icon", "P/more.png"}}}}, 0},
      {"no more_info", {{"youtube_info", {{"img", "P/youtube.png"}}}}, 0},
      {"youtube_info null", {{"more_info", {{"icon", "P/more.png"}}}, {"youtube_info", nullptr}}, 0},
      {"empty more icon", {{"more_info", {{"icon", ""}}}, {"youtube_info", {{"img", "P/youtube.png"}}}}, 1},
      {"both", {{"more_info", {{"icon", "P/more.png"}}}, {"youtube_info", {{"img", "P/youtube.png"}}}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetAll();
    Core::ShellPorts::get().setInt = [](const std::string&, int) {};
    // P/more.png becomes {base}/pictures/more.png, and the server fills in {base} with its own
    // address. The inserted text holds no capital P, so the loop ends.
    std::string text = c.init.dump();
    for (std::size_t at = text.find("P/"); at != std::string::npos; at = text.find("P/"))
      text.replace(at, 2, "{base}/pictures/");
    freshWorld();  // closes the old world's connections, so the server restarts at once
    // This also points the build settings at the server again, after the reset above.
    serveInit(nlohmann::json::parse(text));
    server->clearRequests();
    std::size_t raised = 0;
    client()->infoSpriteEvent.add([&](EImageType) { ++raised; });
    settleAll();
    EXPECT_TRUE(client()->initResponse);
    EXPECT_EQ(raised, c.icons);
    std::size_t pictureRequests = 0;
    for (const auto& r : server->requests()) pictureRequests += r.path.rfind("/pictures/", 0) == 0;
    EXPECT_EQ(pictureRequests, c.icons);
  }
}

TEST_F(ServerManagerV2Test, VersionCheckComparesDottedVersionsAndTheNativeCode) {
  // The desktop plug-in reports the build's version code: 1 here.
  struct Case {
    const char* app;
    const char* server;  // nullptr: "version" absent
    int code;            // -1: "version_code" absent
    bool update;
  };
  // Either test alone can demand the update. Parts compare as numbers, so 1.10 is newer than 1.9,
  // and a missing part ranks below a written 0, so 1.2.0 is newer than 1.2. A version of one part,
  // of five parts, or with an empty, lettered or signed part is not compared, and then the code
  // decides: 5 is above the native 1, while 1 is not. In the 2.0 case the version is older, but
  // code 9 still asks for the update.
  const Case cases[] = {
      {"1.2", "1.2.0", 0, true},    {"1.2.3", "1.2", 0, false},   {"1.2", "7", 0, false},
      {"7", "8.0", 0, false},       {"1.2", nullptr, 5, true},    {"1.2", "", 5, true},
      {"1.2", "", 1, false},        {"1.2", nullptr, -1, false},  {"1.9", "1.10", 0, true},
      {"1.10", "1.9", 0, false},    {"1.2.3.4", "1.2.3.5", 0, true}, {"1.2", "1.2.3.4.5", 0, false},
      {"1.2", "1..3", 0, false},    {"1.2", "1.3a", 0, false},    {"1.2", "-1.3", 0, false},
      {"2.0", "1.9.9", 9, true},    {"1.2", "1.2", 0, false},
  };
  ServerManagerV2* s = client();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " vs " + (c.server ? c.server : "(absent)") + " code " + std::to_string(c.code));
    // Read anew on each call, so a single client serves the whole table.
    Core::BuildSettings::Get().appVersion = c.app;
    nlohmann::json status = nlohmann::json::object();
    if (c.server) status["version"] = c.server;
    if (c.code >= 0) status["version_code"] = c.code;
    auto r = Server::ParseRecord<InitResponse>(nlohmann::json{{"status_info", status}}.dump(), 64);
    ASSERT_TRUE(r);
    EXPECT_EQ(s->IsForceUpdate(r.get()), c.update);
  }
  InitResponse none;
  EXPECT_FALSE(s->IsForceUpdate(&none));
}

TEST_F(ServerManagerV2Test, ForceUpdateRaisesTheUpdateAndNeverReleasesTheLobby) {
  server->setScenario("force_update");
  int done = 0, update = 0, steps = 0;
  // Replaces the notice steps and counts its runs; steps staying 0 shows that a forced update
  // stops the start before them.
  ServerManagerV2::SetNoticeSteps([&](ServerManagerV2&) -> plat::Task {
    ++steps;
    co_return;
  });
  ServerManagerV2* s = client();
  s->AllOrderedResponseDone.add([&] { ++done; });
  s->forceUpdateEvent.add([&] { ++update; });
  s->InitNotice();
  // A second call before the answer arrives must not raise the update twice.
  s->InitNotice();
  settleAll();
  h->stepFrames(3);
  EXPECT_EQ(update, 1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(steps, 0);
}

TEST_F(ServerManagerV2Test, FailedOrUnreadableStartUpAnswersCallBackWithNoneAndReleaseTheLobby) {
  struct Case {
    const char* scenario;
    const char* errorPart;
    int timeoutMs;
  };
  // The slow case waits 300 ms for an answer held for 5000, so the timeout has to end it. The huge
  // body gets 20000 ms so that the size limit ends it, not the clock. For the last two only the
  // prefix is compared.
  const Case cases[] = {
      {"server_error", "<color=red>Error :</color> HTTP 500", 5000},
      {"malformed_json", "is not a JSON object", 5000},
      {"slow", "<color=red>Error :</color> Timeout", 300},
      {"deep_json", "is not a JSON object", 5000},
      {"invalid_utf8", "is not a JSON object", 5000},
      {"huge_body", "<color=red>Error :</color> response larger than", 20000},
      {"reset_mid_body", "<color=red>Error :</color> ", 5000},
      {"refused", "<color=red>Error :</color> ", 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    resetAll();
    Core::ShellPorts::get().setInt = [](const std::string&, int) {};
    if (std::string(c.scenario) == "refused") {
      Core::BuildSettings::PointAtServer("http://127.0.0.1:1");
    } else {
      ASSERT_TRUE(server->setScenario(c.scenario));
      Core::BuildSettings::PointAtServer(server->baseUrl());
    }
    Core::BuildSettings::Get().requestTimeoutMs = c.timeoutMs;
    freshWorld();
    int calls = 0, done = 0;
    // Starts false, so it turns true only if the callback ran with no record.
    bool gotNone = false;
    ServerManagerV2* s = client();
    s->AllOrderedResponseDone.add([&] { ++done; });
    s->InitRequest([&](std::shared_ptr<InitResponse> r) {
      ++calls;
      gotNone = !r;
    });
    s->InitNotice();
    // Waits for both: the request's own callback and the release of the lobby, which must come
    // despite the failure.
    ASSERT_TRUE(settle([&] { return calls == 1 && done == 1; }));
    EXPECT_TRUE(gotNone);
    EXPECT_FALSE(s->initResponse);
    EXPECT_TRUE(log().contains(c.errorPart));
    EXPECT_EQ(s->moreInfoSprite[0], nullptr);
  }
}

TEST_F(ServerManagerV2Test, DownloadsAnswerNoneForEmptyOrBrokenPicturesAndEachSpriteIsItsOwn) {
  ServerManagerV2* s = client();
  // Lets the start-up request and its icons finish first, so that the counts below belong to this
  // test's own downloads.
  settleAll();
  server->clearRequests();
  int emptyCalls = 0;
  // Non-null at first, so nullptr afterwards proves the callback was given none.
  Texture emptyGot = std::make_shared<plat::Picture>();
  s->DownloadSprite("", [&](Texture t) {
    ++emptyCalls;
    emptyGot = t;
  });
  EXPECT_EQ(emptyCalls, 1);  // at once
  EXPECT_EQ(emptyGot, nullptr);

  Texture a, b;
  int answers = 0;
  s->DownloadSprite(picture("notice2.png"), [&](Texture t) {
    a = t;
    ++answers;
  });
  // Asked again before the first download ends: one request serves both, yet each caller gets a
  // separate sprite with equal pixels.
  s->DownloadSprite(picture("notice2.png"), [&](Texture t) {
    b = t;
    ++answers;
  });
  // 1 marks a call without a texture, 2 one with; a name missing from the map would mean no call
  // at all.
  std::map<std::string, int> broken;
  for (const char* name : {"broken.png", "huge.png", "missing.png"})
    s->DownloadTexture(picture(name), [&broken, name](Texture t) { broken[name] = t ? 2 : 1; });
  settleAll();
  EXPECT_EQ(answers, 2);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->pixels(), b->pixels());
  EXPECT_EQ(server->countTo("/pictures/notice2.png"), 1u);
  EXPECT_EQ(broken, (std::map<std::string, int>{{"broken.png", 1}, {"huge.png", 1}, {"missing.png", 1}}));
  EXPECT_TRUE(log().contains(picture("huge.png") + " : picture of 20000 x 20000 exceeds"));
  EXPECT_TRUE(log().contains(picture("missing.png") + " : HTTP 404"));
  EXPECT_TRUE(log().contains("<color=green>Download :</color> " + picture("notice2.png")));
  // A failed address is tried again by the next request.
  s->DownloadTexture(picture("missing.png"), nullptr);
  settleAll();
  EXPECT_EQ(server->countTo("/pictures/missing.png"), 2u);
}

}  // namespace
}  // namespace servertest
