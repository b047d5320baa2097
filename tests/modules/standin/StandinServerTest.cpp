#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/core/BuildSettings.h"
#include "modules/standin/EmbeddedStandin.h"
#include "modules/standin/StandinServer.h"

// POSIX leaves this declaration to the program; it hands the child this process's environment.
extern char** environ;

namespace {

using Nuvra::Module::Core::BuildSettings;
using standin::StandinServer;

// The Result is false only when no response came; a 500 still yields one, so the status has to be
// checked separately.
httplib::Result postForm(httplib::Client& c, const char* path, const std::string& body) {
  return c.Post(path, body, "application/x-www-form-urlencoded");
}

TEST(StandinServer, EveryScenarioAnswersTheStartUpRequestAsItsFileSays) {
  struct Case {
    const char* scenario;
    int status;
    bool jsonObject;
  };
  const Case cases[] = {
      {"normal", 200, true},          {"force_update", 200, true},  {"no_popups", 200, true},
      {"affiliates", 200, true},      {"server_error", 500, false}, {"malformed_json", 200, false},
      {"slow", 200, true},            {"deep_json", 200, false},    {"invalid_utf8", 200, false},
      {"late", 200, true},
  };
  standin::StandinOptions o;
  // Held answers wait only 50 ms here, so the loop can pass through slow and late.
  o.slowMs = 50;
  StandinServer server(o);
  ASSERT_TRUE(server.start()) << server.lastError();
  httplib::Client c(server.baseUrl());
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.scenario);
    ASSERT_TRUE(server.setScenario(cs.scenario));
    auto r = postForm(c, StandinServer::kInitPath, "package_name=x&os=android&language=korean");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, cs.status);
    // With exceptions turned off, unreadable text gives a discarded value instead of throwing, so
    // broken scenarios can be tested like the others.
    auto j = nlohmann::json::parse(r->body, nullptr, false);
    EXPECT_EQ(!j.is_discarded() && j.is_object(), cs.jsonObject);
    if (cs.jsonObject && j.contains("youtube_info")) {
      EXPECT_EQ(j["youtube_info"]["img"], server.baseUrl() + "/pictures/youtube.png");
    }
  }
  // The held answers can be let go at once.
  o.slowMs = 600000;
  o.scenario = "late";
  StandinServer late(o);
  ASSERT_TRUE(late.start()) << late.lastError();
  std::thread asker([&] {
    httplib::Client lc(late.baseUrl());
    auto r = postForm(lc, StandinServer::kInitPath, "");
    EXPECT_TRUE(r && r->status == 200 && r->body.find("event_info") != std::string::npos);
  });
  while (late.countTo(StandinServer::kInitPath) == 0) std::this_thread::yield();
  // The loop above has seen the request recorded, so there is one to release. The join must
  // follow, since destroying a thread object that was not joined ends the program.
  late.releaseHeld();
  asker.join();
  // The two-affiliate rotation scenario names this app among its entries.
  ASSERT_TRUE(server.setScenario("affiliates"));
  auto j = nlohmann::json::parse(postForm(c, StandinServer::kInitPath, "")->body);
  EXPECT_EQ(j["event_info"].size(), 2u);
  EXPECT_EQ(j["popup_list"].size(), 4u);
  EXPECT_EQ(j["popup_list"][2]["package"], "com.nuvra.bramblecove");
  EXPECT_FALSE(server.setScenario("no_such_scenario"));
  EXPECT_EQ(server.scenario(), "affiliates");
}

TEST(StandinServer, RecordsEveryRequestWithItsFormAndServesPicturesAndTheProbe) {
  StandinServer server;
  ASSERT_TRUE(server.start());
  httplib::Client c(server.baseUrl());
  // %20 must come back as a space, and popup_package must be kept although its value is empty.
  postForm(c, StandinServer::kShowPath, "package=a%20b&os=android&home=1&popup_package=");
  auto legacy = postForm(c, StandinServer::kLegacyPath, "package=com.nuvra.glimmerfoot.one&os=android");
  auto pic = c.Get("/pictures/more.png");
  auto huge = c.Get("/pictures/huge.png");
  auto probe = c.Head(StandinServer::kProbePath);
  ASSERT_TRUE(legacy && pic && huge && probe);
  EXPECT_EQ(probe->status, 200);
  EXPECT_EQ(nlohmann::json::parse(legacy->body)["moreApp"].size(), 2u);
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(pic->body.data()), static_cast<int>(pic->body.size()),
                                    &w, &h, &n));
  EXPECT_EQ(w, 160);
  // A PNG starts with an 8-byte signature and a 4-byte length, so its first chunk name sits at
  // bytes 12 to 15.
  EXPECT_EQ(huge->body.substr(12, 4), "IHDR");
  EXPECT_EQ(c.Get("/pictures/missing.png")->status, 404);

  auto show = server.requestsTo(StandinServer::kShowPath);
  ASSERT_EQ(show.size(), 1u);
  using Fields = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(show[0].form, (Fields{{"package", "a b"}, {"os", "android"}, {"home", "1"}, {"popup_package", ""}}));
  EXPECT_TRUE(show[0].has("popup_package"));
  // Two posts, three picture requests and the HEAD probe: the 404 counts as well.
  EXPECT_EQ(server.requests().size(), 6u);
  server.clearRequests();
  EXPECT_TRUE(server.requests().empty());
}

TEST(StandinServer, RefusesAnUnknownScenarioOrATakenPort) {
  standin::StandinOptions bad;
  bad.scenario = "nope";
  StandinServer unknown(bad);
  EXPECT_FALSE(unknown.start());
  EXPECT_NE(unknown.lastError().find("unknown scenario"), std::string::npos);
  standin::StandinOptions noFiles;
  noFiles.fixturesDir = "/nonexistent-fixtures";
  StandinServer missing(noFiles);
  EXPECT_FALSE(missing.start());
  EXPECT_NE(missing.lastError().find("no scenario file"), std::string::npos);
  EXPECT_FALSE(missing.running());

  StandinServer first;
  ASSERT_TRUE(first.start());
  standin::StandinOptions same;
  same.port = first.port();
  StandinServer second(same);
  // Another listener on the same port must not steal its requests.
  if (second.start()) {
    httplib::Client c(first.baseUrl());
    c.Get("/probe");
    EXPECT_EQ(first.requests().size() + second.requests().size(), 1u);
  } else {
    EXPECT_NE(second.lastError().find("cannot listen"), std::string::npos);
  }
}

TEST(StandinServer, EmbeddedStartPointsTheBuildsAddressesAtIt) {
  BuildSettings::ResetForTests();
  std::string error;
  StandinServer* s = standin::StartEmbedded("normal", &error);
  ASSERT_NE(s, nullptr) << error;
  // A second start hands back the running server instead of making another.
  EXPECT_EQ(standin::StartEmbedded(), s);
  const BuildSettings& b = BuildSettings::Get();
  EXPECT_EQ(b.Server(), s->baseUrl());
  EXPECT_EQ(b.realServer, s->baseUrl());
  EXPECT_EQ(b.probeUrl, s->baseUrl() + "/probe");
  EXPECT_EQ(b.legacyMainInfoUrl, s->baseUrl() + "/quillon_app/phpApp/init_packageApp_info.php");
  EXPECT_EQ(b.TermsUrl(Nuvra::Module::Core::ELanguage::English), s->baseUrl() + "/pages/terms_en");
  EXPECT_EQ(b.StorePageUrl("com.a b"), s->baseUrl() + "/pages/store?id=com.a%20b");
  BuildSettings::ResetForTests();
}

TEST(BuildSettings, ProfilesLoadAndBrokenFilesChangeNothing) {
  BuildSettings::ResetForTests();
  std::string error;
  ASSERT_TRUE(BuildSettings::LoadProfile("default", &error)) << error;
  EXPECT_EQ(BuildSettings::Get().serverMode, "embedded");
  EXPECT_TRUE(BuildSettings::Get().development);
  // The trailing slash must go, or the page address below would contain two in a row.
  BuildSettings::PointAtServer("http://127.0.0.1:9999/");
  EXPECT_EQ(BuildSettings::Get().TermsUrl(Nuvra::Module::Core::ELanguage::Korean),
            "http://127.0.0.1:9999/pages/terms_ko");
  ASSERT_TRUE(BuildSettings::LoadProfile("release", &error)) << error;
  EXPECT_FALSE(BuildSettings::Get().development);
  EXPECT_EQ(BuildSettings::Get().serverMode, "remote");
  EXPECT_EQ(BuildSettings::Get().Server(), BuildSettings::Get().realServer);
  EXPECT_EQ(BuildSettings::Get().requestTimeoutMs, 15000);

  const auto dir = std::filesystem::temp_directory_path() / ("settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* text;
    const char* why;
  };
  // Each text breaks one rule, and why is a word the error must contain.
  const Case cases[] = {
      {"{\"appVersion\": 12}", "appVersion"},
      {"[1, 2]", "not a JSON object"},
      {"{\"requestTimeoutMs\": 0}", "positive"},
      {"{\"serverMode\": \"elsewhere\"}", "serverMode"},
      {"{\"termsUrl\": \"x\"}", "termsUrl"},
  };
  const std::string before = BuildSettings::Get().appVersion;
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // LoadFile reads it.
    std::ofstream(dir / "s.json") << c.text;
    EXPECT_FALSE(BuildSettings::LoadFile((dir / "s.json").string(), &error)) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_EQ(BuildSettings::Get().appVersion, before);
    // Still false from the release profile: a refused file leaves the loaded settings in place.
    EXPECT_FALSE(BuildSettings::Get().development);
  }
  EXPECT_FALSE(BuildSettings::LoadFile((dir / "absent.json").string(), &error));
  std::filesystem::remove_all(dir);
  BuildSettings::ResetForTests();
}

TEST(StandinExecutable, ServesTheChosenScenarioOnTheGivenPort) {
  // A free port: bind one, note it, close it.
  int port = 0;
  {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    // The port stays 0 from the zero-initialised struct, so bind picks a free one and getsockname
    // then reports it in network byte order.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    port = ntohs(a.sin_port);
  }
  ASSERT_GT(port, 0);
  const std::string exe = BRAMBLE_SERVER_EXE, portText = std::to_string(port);
  // argv points into exe and portText, so both must live through the spawn, and the closing
  // nullptr marks its end.
  std::vector<char*> argv = {const_cast<char*>(exe.c_str()), const_cast<char*>("--port"),
                             const_cast<char*>(portText.c_str()), const_cast<char*>("--scenario"),
                             const_cast<char*>("no_popups"), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawn returns the error number itself, 0 meaning success.
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&quiet);
  httplib::Client c("127.0.0.1", port);
  std::string body;
  bool answered = false;
  // Until it listens: a real process start, bounded.
  for (int i = 0; i < 600 && !answered; ++i) {
    // A failed post means that nothing answers on the port yet. 600 tries with 25 ms pauses wait
    // at least 15 seconds before giving up.
    if (auto r = postForm(c, StandinServer::kInitPath, "package_name=com.nuvra.bramblecove")) {
      answered = true;
      body = r->body;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  // Stopped and reaped before the checks below, because a failed ASSERT leaves the test at once
  // and the child would run on.
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(answered);
  auto j = nlohmann::json::parse(body);
  EXPECT_EQ(j["popup_list"][0]["package"], "com.nuvra.bramblecove");
  // WIFEXITED is false for a process killed by the signal, so the server has to catch SIGTERM and
  // return 0 by itself.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
