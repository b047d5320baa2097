#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"

namespace Bramblecove {

// The hand hint of the house game: it rides along with its follow target and
// shows either a pulsing tap or a drag towards the goal.
class VuravuTutorial : public plat::Component {
 public:
  plat::ObjectRef followTarget;
  plat::ObjectRef hand;
  plat::ObjectRef dragGoal;
  // The hand's local rest position.
  plat::Vec3 startPosition{0.36f, 1.51f, 0};

  static constexpr float CLICK_SMALL = 0.9f;
  static constexpr float CLICK_BIG = 1.1f;
  static constexpr float CLICK_TIME = 0.3f;
  static constexpr float DRAG_TIME = 1.0f;
  static constexpr float DRAG_DELAY = 0.5f;

  void ShowClick();
  void ShowDrag();
  void TweenKill();

  // What the hand is showing now, for players and tests.
  enum class EGesture { None, Click, Drag };
  EGesture Gesture() const { return gesture_; }

 protected:
  void onFrame() override;
  void onDestroy() override;

 private:
  plat::TweenSequence seq_;
  EGesture gesture_ = EGesture::None;
};

}  // namespace Bramblecove
