#pragma once
// The real intro, consent and lobby scenes in a headless app world that talks
// to the stand-in of the maker's server over loopback (a process of its own).
#include <string>

#include "app/autoplay/AutoplayContext.h"
#include "app/games/lobby/Bramblecove_Lobby.h"
#include "app/registry/AppRegistry.h"
#include "modules/popup/intro/IntroSplash.h"
#include "platform/scene/SceneLoader.h"
#include "tests/modules/popup/ServerPopupFixture.h"

namespace lobbytest {

using Bramblecove::Bramblecove_Lobby;
namespace Core = Nuvra::Module::Core;
namespace Popup = Nuvra::Module::Popup;
namespace Server = Nuvra::Module::Server;

class LobbyTest : public serverpopuptest::ServerPopupTest {
 protected:
  // "slow" holds the start-up answer, so the lobby's gate stays shut until a test opens it.
  explicit LobbyTest(const std::string& scenario = "slow") : ServerPopupTest(scenario) {
    Bramblecove_Lobby::ResetForTests();
    Popup::IntroSplash::ResetForTests();
    Bramblecove::RegisterAllTypes(plat::types());  // the games' first scenes load too
    Core::DataInitializer::LoadTables();
    sceneLoaded = world().sceneLoaded.add([this](const plat::SceneInfo& s) { loads.push_back(s.name); });
  }
  ~LobbyTest() override {
    world().sceneLoaded.remove(sceneLoaded);
    Bramblecove_Lobby::ResetForTests();
  }

  std::string activeScene() {
    const plat::SceneInfo* s = world().scene(world().activeScene());
    return s ? s->name : "";
  }
  int loadsOf(const std::string& name) const {
    int n = 0;
    for (auto& l : loads) n += l == name;
    return n;
  }
  bool reach(const std::string& scene, int maxFrames = 900) {
    return settle([&] { return activeScene() == scene; }, maxFrames);
  }
  // Plays started with a clip whose name contains part.
  int played(const std::string& part) const {
    int n = 0;
    for (auto& p : audio.plays()) n += p.clip.find(part) != std::string::npos;
    return n;
  }
  // Either language's recording of a voiced key.
  int voiced(const std::string& key) const { return played("/ko/" + key) + played("/en/" + key); }
  bool musicPlaying(const std::string& part) const {
    for (auto& p : audio.plays())
      if (p.clip.find(part) != std::string::npos && p.end == plat::PlayRecord::End::Playing) return true;
    return false;
  }
  Bramblecove_Lobby* lobby() { return world().findComponent<Bramblecove_Lobby>(); }
  // A touch down and up on a UI element of a camera canvas (or a collider), as the screen shows it.
  void tapOn(const plat::SceneObject& o, int finger = 0) {
    plat::Vec2 p = Bramblecove::Autoplay::AutoplayContext::ScreenPointOf(o);
    plat::PointerInput::instance().touchDown(finger, p);
    plat::PointerInput::instance().touchUp(finger, p);
  }
  template <class Pred>
  bool settleFor(Pred pred) { return settle(pred); }
  // A touch down and up at the middle of a world object's collider.
  void tapWorldObject(const plat::SceneObject& o, int finger = 0) {
    auto& in = plat::PointerInput::instance();
    in.pressAtWorld(plat::PointerKind::Touch, finger, o.position());
    in.releaseAtWorld(plat::PointerKind::Touch, finger, o.position());
  }
  void openLobby() {
    loader.loadNow("Bramblecove_Lobby");
    h.stepFrames(1);
  }
  // Fades of the lobby (0.5 s out, 1 s in) are over.
  void settleFades() {
    settle([] { return !Core::Util::Instance()->isFading; });
    h.stepFrames(1);
  }

  plat::SceneLoader loader{world()};
  std::vector<std::string> loads;
  plat::EventToken sceneLoaded = 0;
};

}  // namespace lobbytest
