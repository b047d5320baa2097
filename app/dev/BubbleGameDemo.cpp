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
  plat::Ref<BubbleGameDemo> self(this);
  g->onBubbleCreated.add([self](Bubble* b) {
    BubbleGameDemo* d = self.get();
    if (!d) return;
    b->InitHealth(d->bubbleHealth);
    if (!d->items.empty()) {
      Nuvra::Module::Core::RenderAsset asset;
      asset.renderType = Nuvra::Module::Core::ERenderType::Sprite;
      asset.sprite = d->items[static_cast<std::size_t>(d->made_) % d->items.size()];
      b->SetItem(asset);
    }
    ++d->made_;
  });
  g->onBubblePop.add([self](Bubble*) {
    BubbleGameDemo* d = self.get();
    if (!d || d->IsDone()) return;
    if (++d->pops_ < d->goal) return;
    if (BubbleGame* game = d->game.get()) game->StopBubbleGame();
    if (plat::SceneObject* s = d->doneSign.get()) s->setActive(true);
  });
  g->PlayBubbleGame();
  // A child should not wait for the first bubble.
  g->CreateNewBubble();
}

}  // namespace Saporina
