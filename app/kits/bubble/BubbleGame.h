#pragma once
#include <memory>
#include <vector>

#include "app/kits/bubble/Bubble.h"
#include "app/kits/bubble/BubbleAction.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/input/PointerInput.h"

namespace Saporina {

// Bubbles appear at a steady rate while playing, drift as the bubble action
// says, and lose health when pressed.
class BubbleGame : public plat::Component {
 public:
  plat::ObjectRef bubbleTemplate;
  float createBubbleAmountPerSec = 0.5f;
  // Bubbles not yet popped or destroyed, in creation order.
  std::vector<plat::Ref<Bubble>> activeBubbles;
  std::shared_ptr<BubbleAction> bubbleAction;

  plat::Event<Bubble*> onBubbleCreated;
  plat::Event<Bubble*> onBubbleTouch;
  plat::Event<Bubble*> onBubblePop;
  plat::Event<Bubble*> onBubbleDestroy;

  bool IsPlaying() const { return isPlaying_; }

  void Initialize(std::shared_ptr<BubbleAction> action);
  void PlayBubbleGame();
  void StopBubbleGame();
  // Null (with an error line) without an action or template.
  Bubble* CreateNewBubble();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  plat::Task CCreateBubbles();
  void OnPressed(const plat::PointerPtr& pointer);
  void Forget(Bubble* bubble);

  bool isPlaying_ = false;
  float counter_ = 0;
  plat::SequenceRef creating_;
  plat::Connection pressed_;
  std::vector<plat::Ref<Bubble>> touchScratch_;
};

}  // namespace Saporina
