#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Nuvra::Module::Core {
class GameBase;
}

namespace Bramblecove::Autoplay {

class AutoplayContext;

// Plays one kind of stage the way a child would: called every frame while a
// stage of its type is the running one, it taps and drags through the
// context. Each game adds its players in files of its own.
class StagePlayer {
 public:
  virtual ~StagePlayer() = default;
  // A fresh stage became the running one.
  virtual void begin(AutoplayContext&, Nuvra::Module::Core::GameBase&) {}
  virtual void step(AutoplayContext& ctx, Nuvra::Module::Core::GameBase& stage) = 0;
};

// Stage players by the stage component's type; explicit registration (no
// self-registering statics).
class StagePlayerRegistry {
 public:
  using Factory = std::function<std::unique_ptr<StagePlayer>()>;

  template <class Stage, class Player>
  void add() {
    factories_[std::type_index(typeid(Stage))] = [] { return std::unique_ptr<StagePlayer>(new Player()); };
  }
  // None when no player knows this stage's type.
  std::unique_ptr<StagePlayer> make(const Nuvra::Module::Core::GameBase& stage) const;
  bool knows(const Nuvra::Module::Core::GameBase& stage) const;

 private:
  std::unordered_map<std::type_index, Factory> factories_;
};

// The players of the lobby folder's stages (the cut scene).
void RegisterLobbyStagePlayers(StagePlayerRegistry& registry);
void RegisterVuravuHouseStagePlayers(StagePlayerRegistry& registry);
void RegisterLesserPandaStagePlayers(StagePlayerRegistry& registry);
void RegisterCrocodileBusStagePlayers(StagePlayerRegistry& registry);
void RegisterGuessWhoStagePlayers(StagePlayerRegistry& registry);
void RegisterDodiDozodoStagePlayers(StagePlayerRegistry& registry);

}  // namespace Bramblecove::Autoplay
