#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace plat {
class SceneLoadOperation;
}

namespace Bramblecove::Autoplay {

// An input storm: random presses, drags, releases, back keys and several
// fingers at once, spread over every scene in turn (each scene gets its share
// of the events, then the next one is loaded). A world system stepped after
// each frame's components. The same seed gives the same storm.
class Monkey : public plat::WorldSystem {
 public:
  struct Options {
    std::uint64_t events = 0;
    std::uint64_t seed = 1;
    // Scene names, visited in this order (the app's own scene flow may move
    // on by itself in between: a tap can start a game).
    std::vector<std::string> scenes;
    // Output size in pixels the events are spread over.
    std::function<plat::Vec2()> screenSize;
    // Called once, after the last event and the last release.
    std::function<void()> done;
    std::function<void(const std::string&)> print;
  };

  Monkey(plat::World& world, Options options);
  ~Monkey() override;

  void afterFrame(plat::World& world) override;
  bool finished() const { return finished_; }
  std::uint64_t sent() const { return sent_; }

  // The shipped scenes: content/scenes/*.scene.json (not the development ones), sorted.
  static std::vector<std::string> ShippedScenes();

 private:
  void sendOne();
  void releaseAll();
  void nextScene();
  plat::Vec2 randomPoint();
  int randomInt(int lo, int hiExclusive);

  plat::World& world_;
  Options options_;
  std::mt19937_64 rng_;
  std::uint64_t sent_ = 0;
  std::uint64_t sceneBudgetEnd_ = 0;
  std::size_t sceneIndex_ = 0;
  std::shared_ptr<plat::SceneLoadOperation> loading_;
  std::vector<int> down_;  // touch ids held now
  bool mouseDown_ = false;
  bool finished_ = false;
  std::uint64_t backKeys_ = 0, multiTouches_ = 0;
};

}  // namespace Bramblecove::Autoplay
