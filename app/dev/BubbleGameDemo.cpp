/*
 * Sets up a bubble game on start: a side action gets its creation and movement ranges, the game
 * takes it, and two listeners dress new bubbles and count pops until play stops.
 */
#include "app/dev/BubbleGameDemo.h"

#include <memory>

#include "app/kits/bubble/BubbleAction_Side.h"
#include "platform/core/World.h"

namespace Saporina {

void BubbleGameDemo::onStart() {
  BubbleGame* g = game.get();
  if (!g) return;
  auto side = std::make_shared<BubbleAction_Side>();
  side->InitializeCreatePosition(width, minPosY, maxPosY);
  side->InitializeMovePosition(movePosition, moveSpeed, speedDeviation);
  g->Initialize(side);
  g->onBubbleCreated.add(this, [this](Bubble* b) {
    b->InitHealth(bubbleHealth);
    if (!items.empty()) {
      Nuvra::Module::Core::RenderAsset asset;
      asset.renderType = Nuvra::Module::Core::ERenderType::Sprite;
      // The count wraps round the list: with 3 pictures, bubbles 0 to 3 get pictures 0, 1, 2, 0.
      asset.sprite = items[static_cast<std::size_t>(made_) % items.size()];
      b->SetItem(asset);
    }
    ++made_;
  });
  g->onBubblePop.add(this, [this](Bubble*) {
    // Later pops end here, so the stop and the sign run once.
    if (IsDone()) return;
    if (++pops_ < goal) return;
    if (BubbleGame* bubbles = game.get()) bubbles->StopBubbleGame();
    if (plat::SceneObject* s = doneSign.get()) s->setActive(true);
  });
  g->PlayBubbleGame();
  // A child should not wait for the first bubble.
  g->CreateNewBubble();
}

}  // namespace Saporina
