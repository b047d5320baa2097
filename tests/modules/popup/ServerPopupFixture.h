#pragma once
// The app's UI world (tweens, drawing, UI events from the real pointer source,
// the shipped content and templates) talking over loopback to the stand-in of
// the maker's server, with the server popups, the lobby services and the
// keyed popups registered. The native bridge is the logging one, and web
// addresses are captured instead of opened.
#include <BuildPaths.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <vector>

#include "modules/popup/stack/Advertisement.h"
#include "modules/popup/stack/Affiliate.h"
#include "modules/popup/KeyedPopupTypes.h"
#include "modules/popup/lobby/Lobby.h"
#include "modules/popup/gate/ParentGate.h"
#include "modules/popup/stack/PopupExtension.h"
#include "modules/popup/stack/PopupManager.h"
#include "modules/popup/ServerPopupTypes.h"
#include "modules/popup/lobby/NoticeSequence.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/store/KeyValueStore.h"
#include "tests/modules/popup/PopupFixture.h"
#include "app/core/BuildSettings.h"
#include "modules/native/NativeManager.h"
#include "modules/native/SystemBrowser.h"
#include "modules/server/ServerManager.h"
#include "modules/server/ServerManagerV2.h"
#include "modules/server/WebTextureCacheV2.h"
#include "platform/http/HttpClient.h"
#include "tests/modules/popup/StandinProcess.h"
#include "tests/modules/server/ServerFixture.h"

namespace serverpopuptest {

namespace Core = Nuvra::Module::Core;
namespace Server = Nuvra::Module::Server;
namespace Native = Nuvra::Module::Native;
namespace Popup = Nuvra::Module::Popup;

inline void resetPopupState() {
  servertest::resetAll();
  Popup::Lobby::ResetForTests();
  plat::setKeyValueStore(nullptr);
}

class ServerPopupTest : public popuptest::AppUiTest {
 protected:
  explicit ServerPopupTest(const std::string& scenario = "normal", const std::string& fixtures = {}) {
    resetPopupState();
    Native::NativeManager::SetImplementation(Native::NativeManager::Implementation::Dummy);
    Native::SystemBrowser::SetLauncher([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
    Popup::Lobby::SetQuitHandler([this] { ++quits; });
    Popup::RegisterKeyedPopupTypes(plat::types());
    Popup::RegisterServerPopupTypes(plat::types());
    if (const std::string e = server.start(scenario, fixtures); !e.empty()) ADD_FAILURE() << e;
    Core::BuildSettings::PointAtServer(server.baseUrl());
    Core::BuildSettings::Get().development = true;
    auto* cam = world().createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->setPosition({0, 0, -10});
    cam->add<plat::Camera>();
  }
  ~ServerPopupTest() override {
    if (!fixturesDir.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(fixturesDir, ec);
    }
    resetPopupState();
  }

  // The server popups draw through the main camera, so their rectangles are
  // in world units: taps go to the screen point the camera shows them at.
  plat::Vec2 screenOf(const plat::SceneObject& o) {
    const plat::Vec2 c = centreOf(o);
    for (const plat::SceneObject* p = &o; p; p = p->parent()) {
      plat::Canvas* canvas = p->get<plat::Canvas>();
      if (!canvas) continue;
      plat::Canvas* drawing = canvas->drawingCanvas();
      if (drawing && drawing->space() == plat::DrawSpace::World && drawing->camera())
        return drawing->camera()->worldToScreen({c.x, c.y, 0});
      break;
    }
    return c;
  }
  void press(const plat::SceneObject& o, int finger = 0) { plat::PointerInput::instance().touchDown(finger, screenOf(o)); }
  void release(const plat::SceneObject& o, int finger = 0) { plat::PointerInput::instance().touchUp(finger, screenOf(o)); }
  void tap(const plat::SceneObject& o, int finger = 0) {
    press(o, finger);
    release(o, finger);
  }

  plat::HttpClient& http() { return plat::HttpClient::of(world()); }
  // Steps frames, waiting on the sockets in between, until pred holds.
  template <class Pred>
  bool settle(Pred pred, int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      http().waitForActivity(10);
      h.stepFrames(1);
    }
    return pred();
  }
  void settleRequests() {
    settle([this] { return http().inFlight() == 0; });
    h.stepFrames(2);
  }

  Popup::PopupManager& popups() { return *Popup::PopupManager::Instance(); }
  Server::ServerManagerV2& client() { return *Server::ServerManagerV2::Instance(); }
  Popup::PopupBase* top() { return Popup::PopupManager::IsExist() ? popups().Top() : nullptr; }

  // The open parent gate, if any.
  Popup::ParentGate* gate() { return world().findComponent<Popup::ParentGate>(); }
  // Passes the gate as an adult does, by touch: each round, one finger on
  // the named colour until the bar is full, then lifted.
  void passGate() {
    Popup::ParentGate* g = gate();
    ASSERT_NE(g, nullptr) << "no parent gate";
    const plat::Ref<Popup::ParentGate> open(g);
    h.stepFrames(1);  // laid out
    for (int round = 0; round < Popup::ParentGate::ROUNDS && open; ++round) {
      const plat::Vec2 at = screenOf(open->btns.at(open->targetIndex)->object());
      plat::PointerInput::instance().touchDown(0, at);
      h.stepSeconds(Popup::ParentGate::PRESS_TIME + 0.2f);
      plat::PointerInput::instance().touchUp(0, at);
      h.stepFrames(1);
    }
    h.stepFrames(2);
    ASSERT_FALSE(open) << "the gate did not let the touches through";
  }

  std::vector<Request> events(const std::string& type) const {
    std::vector<Request> out;
    for (auto& r : server.requestsTo(StandinProcess::kEventPath))
      if (r.field("type") == type) out.push_back(r);
    return out;
  }

  // Serves `init` as the start-up answer (before the client is made).
  void serveInit(const nlohmann::json& init) {
    if (fixturesDir.empty()) {
      fixturesDir = (std::filesystem::temp_directory_path() /
                     ("popups-standin-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this))))
                        .string();
      std::filesystem::create_directories(fixturesDir);
      std::filesystem::copy_file(std::filesystem::path(BRAMBLE_CONTENT_DIR).parent_path() / "tools/server/fixtures/legacy.json",
                                 std::filesystem::path(fixturesDir) / "legacy.json");
    }
    std::ofstream(std::filesystem::path(fixturesDir) / "normal.json") << nlohmann::json{{"init", init}}.dump();
    if (const std::string e = server.start("normal", fixturesDir); !e.empty()) ADD_FAILURE() << e;
    Core::BuildSettings::PointAtServer(server.baseUrl());
  }

  StandinProcess server;
  std::string fixturesDir;
  std::vector<std::string> opened;
  int quits = 0;
};

}  // namespace serverpopuptest
