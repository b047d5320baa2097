#pragma once
#include <cstdint>
#include <vector>

#include "app/autoplay/ReplayHash.h"
#include "platform/core/Math.h"

namespace plat {
class World;
class SceneObject;
class UIRect;
}  // namespace plat

namespace Bramblecove::Autoplay {

// What stage players touch the app through: injected pointer events at
// screen positions, spread over frames as a finger would make them.
class AutoplayContext {
 public:
  explicit AutoplayContext(plat::World& world) : world_(&world) {}

  plat::World& world() const { return *world_; }
  // A press now and its release a few frames later.
  void tapScreen(plat::Vec2 screen);
  void tapWorld(plat::Vec3 world);
  // The middle of a UI element, or of an object's collider (else its position).
  void tap(const plat::SceneObject& target);
  // Press at from, glide to `to` over `frames` frames, release there.
  void dragWorld(plat::Vec3 from, plat::Vec3 to, int frames = 12);
  // Moves a drag game's item: a drag, or at the easiest assist level a tap
  // on the item and a tap where it goes.
  void placeWorld(plat::Vec3 from, plat::Vec3 to, int frames = 12);
  // Gestures that moved a finger while down (drags), of all gestures().
  std::uint64_t drags() const { return drags_; }

  static plat::Vec2 ScreenPointOf(const plat::SceneObject& target);
  static plat::Vec2 WorldToScreen(plat::Vec3 world);

  // True while a gesture is still being played.
  bool busy() const { return !steps_.empty(); }
  // Called once a frame by the driver: plays the gesture steps that are due.
  void advance();
  std::uint64_t gestures() const { return gestures_; }
  // Every pointer event played, with its frame.
  ReplayHash& replay() { return replay_; }

 private:
  enum class Kind { Down, Move, Up };
  struct Step {
    int frame;
    Kind kind;
    plat::Vec2 screen;
  };
  plat::World* world_;
  std::vector<Step> steps_;
  int frame_ = 0;
  std::uint64_t gestures_ = 0;
  std::uint64_t drags_ = 0;
  ReplayHash replay_;
  static constexpr int kFinger = 9;  // well away from real fingers
};

}  // namespace Bramblecove::Autoplay
