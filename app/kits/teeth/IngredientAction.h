#pragma once
#include "app/effects/SimpleSwfAnimationSwitcher.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace Saporina::Hamburger {

// The flight of a food ingredient: to the centre, a jump, and a drop onto
// the stack. Each step plays its animation on the switcher when it has one.
class IngredientAction : public plat::Component {
 public:
  static constexpr float MOVE_TIME = 1.0f;
  static constexpr float JUMP_TIME = 0.8f;
  static constexpr float JUMP_HEIGHT = 1.0f;
  static constexpr float FALL_TIME = 0.6f;

  plat::Ref<SimpleSwfAnimationSwitcher> anim;
  plat::Vec2 centerPosition{};
  plat::Vec2 jumpPosition{};
  plat::Vec2 burgerEndPosition{};

  plat::Event<> moveEnd;
  plat::Event<> jumpEnd;
  plat::Event<> fallEnd;

  void AnimStart(plat::Vec2 centerPosition, plat::Vec2 jumpPosition, plat::Vec2 burgerEndPosition);

 protected:
  void onStart() override;

 private:
  void Move();
  void Jump();
  void Fall();
  void PlayIfExists(const char* name);
  void EnsureWired();

  bool wired_ = false;
};

}  // namespace Saporina::Hamburger
