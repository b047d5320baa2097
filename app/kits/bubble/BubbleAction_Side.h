#pragma once
#include "app/kits/bubble/BubbleAction.h"
#include "platform/core/Math.h"

namespace Saporina {

// Bubbles come in at the left or right edge (x = ±width) at a random height
// and float towards movePosition; each goes after LIFE_TIME seconds.
class BubbleAction_Side : public BubbleAction {
 public:
  static constexpr float LIFE_TIME = 10;

  float width = 0;
  float genMinPosY = 0;
  float genMaxPosY = 0;
  plat::Vec2 movePosition{};
  float moveSpeed = 0;
  float speedDeviation = 0;

  void InitializeCreatePosition(float width, float minPosY, float maxPosY);
  void InitializeMovePosition(plat::Vec2 movePosition, float moveSpeed, float speedDeviation);

  Bubble* Create(plat::SceneObject& bubbleTemplate) override;
  void Move(Bubble& bubble) override;
};

}  // namespace Saporina
