#pragma once
#include <vector>

#include "app/flow/GameBase.h"
#include "app/effects/SmoothSlider.h"
#include "app/effects/SwfSimpleAnimator.h"
#include "app/games/lesser_panda/HideData.h"
#include "platform/core/Sequence.h"

namespace Bramblecove {

// Hide and seek: while the character sleeps, pandas peek out of their hiding
// places at random; each tap on a panda finds it and fills the bar a step.
class LesserPanda_Find : public Nuvra::Module::Core::GameBase {
 public:
  using Animator = Nuvra::Module::Core::SwfSimpleAnimator;

  // One more than pandas: the first place belongs to the big panda.
  std::vector<HideData> hideData;
  plat::Ref<Animator> character;
  plat::Ref<Animator> bossPanda;
  std::vector<plat::Ref<Animator>> pandas;
  plat::Ref<Saporina::SmoothSlider> slider;

  int appearCount = 0;
  std::vector<plat::Ref<Animator>> moveAvailablePandas;

  static constexpr float PEEK_MOVE_TIME = 0.8f;
  static constexpr float PEEK_STAY_TIME = 1.2f;
  static constexpr float PEEK_REST_TIME = 1.0f;
  static constexpr float PEEK_INTERVAL = 1.5f;
  static constexpr float SNORE_GAP = 1.0f;

  void Activate() override;
  // The found panda's way out: no bling, its touch area left as it is. A
  // panda counts once.
  void AppearPanda(Animator* panda);
  void SuccessGame();

  // Whether the panda is out of its hiding place on a peek right now.
  bool IsPeeking(const Animator* panda) const;
  bool IsFound(const Animator* panda) const;
  // The hiding place of a panda, none for one that is not placed.
  const HideData* DataOf(const Animator* panda) const;

 protected:
  void onCreate() override;
  void onDisable() override;

 private:
  void OnPandaPressed(Animator* panda);
  void StartPeek(Animator* panda);
  void RemoveAvailable(const Animator* panda);
  plat::Task CPeekLoop();
  plat::Task CSnoreLoop();

  plat::SequenceRef peekLoop_;
  plat::SequenceRef snoreLoop_;
  std::vector<plat::Ref<Animator>> found_;
  bool won_ = false;
};

}  // namespace Bramblecove
