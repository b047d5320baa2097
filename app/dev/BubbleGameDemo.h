#pragma once
#include <vector>

#include "app/kits/bubble/BubbleGame.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace Saporina {

// Development driver of the bubble game: bubbles come in from both sides
// towards the middle, each holding one of the given pictures; after `goal`
// pops the game stops and the done sign shows.
class BubbleGameDemo : public plat::Component {
 public:
  plat::Ref<BubbleGame> game;
  float width = 9;
  float minPosY = -3;
  float maxPosY = 3;
  plat::Vec2 movePosition{};
  float moveSpeed = 1.2f;
  float speedDeviation = 0.3f;
  int bubbleHealth = 2;
  int goal = 4;
  std::vector<plat::Asset<plat::Picture>> items;
  plat::ObjectRef doneSign;

  int Pops() const { return pops_; }
  bool IsDone() const { return pops_ >= goal; }

 protected:
  void onStart() override;

 private:
  int pops_ = 0;
  int made_ = 0;
};

}  // namespace Saporina
