#pragma once
#include "platform/clip/ClipAsset.h"
#include <deque>
#include <string>
#include <vector>

#include "app/flow/GameBase.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"

namespace plat {
class ClipController;
class Camera;
}
namespace Nuvra::Module::Core {
class UserInput_Continuous;
class SwfSimpleAnimator;
class Timer;
struct UserInputEventData;
}  // namespace Nuvra::Module::Core

namespace Bramblecove {

// Each paced tap makes the characters jump, shakes the camera and the
// banana, and lets a monkey peek out; the 20th jump ends the stage with the
// monkey taking the banana.
class DodiDozodo_Touch : public Nuvra::Module::Core::GameBase {
 public:
  static constexpr int jumpCompleteCount = 20;
  static constexpr float IDLE_TIME = 3;
  static constexpr float QUAKE_TIME = 0.3f;
  // Peeks a position may not repeat within (the last five are remembered).
  static constexpr std::size_t RECENT_PEEKS = 5;
  static constexpr float PEEK_HEIGHT = 126;
  static constexpr const char* JUMP_ANIMATION = "game_1_jumpcrash";
  static constexpr const char* DISAPPOINT_ANIMATION = "disappoint";

  plat::Ref<Nuvra::Module::Core::UserInput_Continuous> input;
  std::vector<plat::Ref<plat::ClipController>> jumpCharacters;
  plat::ObjectRef monkeyPositionParent;
  plat::ObjectRef hintMonkey;
  plat::ObjectRef endMonkey;
  plat::Ref<Nuvra::Module::Core::SwfSimpleAnimator> character;
  plat::ObjectRef monkeyEndMovePosition;
  // What the monkey does once it reaches the banana (a clip played once on
  // its own clip): takes one and eats it while the child hears so. Without
  // it, it goes on hopping.
  plat::Asset<plat::ClipAsset> endMonkeyEatClip;
  plat::ObjectRef clearBanana;
  plat::ObjectRef banana;
  std::vector<plat::ObjectRef> tutorialObjects;

  std::vector<plat::ObjectRef> monkeyPositions;
  int curJumpCount = 0;
  std::deque<int> prevRndMonkeyPositionIndexes;
  plat::Ref<Nuvra::Module::Core::Timer> idleTimer;

  void Activate() override;
  void SuccessGame();
  // Draws a peek position not among the recent ones (any position when there
  // are too few to exclude them) and remembers it; -1 without positions.
  int PickMonkeyPositionIndex();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void OnJump(const Nuvra::Module::Core::UserInputEventData&);
  void OnQuake(const Nuvra::Module::Core::UserInputEventData&);
  void HideTutorial();
  void SetPulse(bool on);
  void ShowRandomMonkey();
  void Play(const std::string& key);

  plat::Ref<plat::Camera> camera_;
  plat::Connections subscriptions_;
  bool won_ = false;
};

}  // namespace Bramblecove
