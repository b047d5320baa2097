#pragma once
// A headless world talking over loopback to the stand-in of the maker's server.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/BuildSettings.h"
#include "app/core/GameManager.h"
#include "app/core/ShellPorts.h"
#include "modules/native/NativeManager.h"
#include "modules/native/SystemBrowser.h"
#include "modules/server/ServerManager.h"
#include "modules/server/ServerManagerV2.h"
#include "modules/server/WebTextureCacheV2.h"
#include "platform/http/HttpClient.h"
#include "tests/testkit/Headless.h"
#include "modules/standin/StandinServer.h"

namespace servertest {

namespace Core = Nuvra::Module::Core;
namespace Server = Nuvra::Module::Server;
namespace Native = Nuvra::Module::Native;

inline void resetAll() {
  Core::BuildSettings::ResetForTests();
  Core::GameManager::ResetForTests();
  Core::ShellPorts::ResetForTests();
  Native::NativeManager::ResetForTests();
  Native::SystemBrowser::ResetForTests();
  Server::ServerManagerV2::ResetForTests();
  Server::ServerManager::ResetForTests();
  Server::WebTextureCacheV2::ResetForTests();
}

class ServerTest : public ::testing::Test {
 protected:
  explicit ServerTest(const std::string& scenario = "normal")
      : server(std::make_unique<standin::StandinServer>(makeOptions(scenario))) {
    resetAll();
    Core::ShellPorts::get().setInt = [](const std::string&, int) {};
    Native::SystemBrowser::SetLauncher([](const std::vector<std::string>&) { return true; });
    if (!server->start()) ADD_FAILURE() << server->lastError();
    Core::BuildSettings::PointAtServer(server->baseUrl());
    Core::BuildSettings::Get().development = true;
  }
  ~ServerTest() override {
    // Objects first (they hold requests), then the client, then the server.
    h.reset();
    resetAll();
    std::error_code ec;
    if (!fixtures.empty()) std::filesystem::remove_all(fixtures, ec);
  }

  static standin::StandinOptions makeOptions(const std::string& scenario) {
    standin::StandinOptions o;
    o.scenario = scenario;
    o.slowMs = 5000;
    return o;
  }

  plat::World& world() { return h->world(); }
  // The old world goes before the new one is made: only one world exists at a time.
  void freshWorld() {
    h.reset();
    h = std::make_unique<testkit::Headless>();
  }
  plat::CaptureLogSink& log() { return h->log(); }
  plat::HttpClient& http() { return plat::HttpClient::of(world()); }

  // Steps frames, waiting on the sockets in between, until pred holds.
  template <class Pred>
  bool settle(Pred pred, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      http().waitForActivity(10);
      h->stepFrames(1);
    }
    return pred();
  }
  void settleAll() {
    settle([this] { return http().inFlight() == 0 && world().sequenceCount() == 0; });
  }

  // Serves `init` as the start-up answer of a scenario written for this test.
  void serveInit(const nlohmann::json& init) {
    if (fixtures.empty()) {
      fixtures = std::filesystem::temp_directory_path() /
                 ("standin-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
      std::filesystem::create_directories(fixtures);
      std::filesystem::copy_file(std::filesystem::path(standin::defaultFixturesDir()) / "legacy.json",
                                 fixtures / "legacy.json");
    }
    std::ofstream(fixtures / "normal.json") << nlohmann::json{{"init", init}}.dump();
    // Same port, so addresses already handed out stay good.
    auto o = makeOptions("normal");
    o.fixturesDir = fixtures.string();
    o.port = server->port();
    server->stop();
    server = std::make_unique<standin::StandinServer>(o);
    if (!server->start()) ADD_FAILURE() << server->lastError();
    Core::BuildSettings::PointAtServer(server->baseUrl());
  }

  std::string picture(const std::string& name) const { return server->baseUrl() + "/pictures/" + name; }

  std::unique_ptr<standin::StandinServer> server;
  std::unique_ptr<testkit::Headless> h = std::make_unique<testkit::Headless>();
  std::filesystem::path fixtures;
};

}  // namespace servertest
