#pragma once

namespace plat {
class SceneObject;
}

namespace Saporina {

class Bubble;

// How the bubbles of a BubbleGame appear and move: Create first, then Move.
class BubbleAction {
 public:
  virtual ~BubbleAction() = default;
  // A copy of the template, placed where it appears; null if it cannot be made.
  virtual Bubble* Create(plat::SceneObject& bubbleTemplate) = 0;
  virtual void Move(Bubble& bubble) = 0;
};

}  // namespace Saporina
