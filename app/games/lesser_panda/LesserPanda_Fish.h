#pragma once
#include <vector>

#include "app/flow/GameBase.h"
#include "app/timers/Timer.h"
#include "app/timers/TimerUI.h"
#include "app/effects/ScoreTextUI.h"
#include "app/effects/SwfSimpleAnimator.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "platform/core/Sequence.h"
#include "platform/physics/Collider.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace Bramblecove {

// A minute of fishing: fish and junk jump out of the water; a tap catches a
// fish, which flies to the counter. The stage ends when the timer does,
// whatever was caught.
class LesserPanda_Fish : public Nuvra::Module::Core::GameBase {
 public:
  using Animator = Nuvra::Module::Core::SwfSimpleAnimator;
  using InteractableObject = Nuvra::Module::Core::InteractableObject;

  plat::Ref<Nuvra::Module::Core::InteractableObjectController> interactableController;
  plat::Ref<plat::Collider> fishGenRange;
  plat::ObjectRef charactersParent;
  plat::Vec3 charactersStopPosition{};
  plat::Ref<Animator> tovik;
  plat::Ref<Animator> brell;
  plat::Vec3 tovikPosition{};
  plat::Vec3 brellPosition{};
  plat::Ref<Animator> bossPanda;
  std::vector<plat::Ref<Animator>> pandas;
  std::vector<plat::Ref<Animator>> characters;
  plat::ObjectRef waterEffectTemplate;
  std::vector<plat::Asset<plat::Picture>> wrongSprites;
  plat::Ref<Nuvra::Module::Core::Timer> gameTimer;
  plat::Ref<Nuvra::Module::Core::TimerUI> timerUI;
  plat::Ref<Nuvra::Module::Core::ScoreTextUI> fishCountText;

  int curFishCount = 0;
  float gamePlayTime = 60;

  static constexpr float FISH_CHANCE = 0.6f;
  static constexpr float JUNK_SCALE = 1.2f;
  static constexpr float SIGN_SCALE = 0.7f;
  static constexpr int CAUGHT_ORDER = 101;
  static constexpr float FLY_TIME = 0.7f;
  static constexpr float SPLASH_TIME = 0.4f;
  static constexpr float COMPLETE_DELAY = 4;
  static constexpr float INTRO_TIME = 5.6f;

  void Activate() override;
  // The end of play: spawner stopped, twinkle, timer hidden, done 4 s later.
  void SuccessGame();
  bool Playing() const { return playing_; }
  bool Ended() const { return ended_; }
  // The splash copies made so far (living or not).
  int SplashCount() const { return splashes_; }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void OnObjCreated(InteractableObject* obj);
  void OnObjTouch(InteractableObject* obj);
  void OnObjDestroy(InteractableObject* obj);
  void Catch(InteractableObject* obj);
  void MakeSplash(plat::Vec3 at);
  plat::Task CIntro();

  plat::Connections subscriptions_;
  bool playing_ = false;
  bool ended_ = false;
  int splashes_ = 0;
};

}  // namespace Bramblecove
