/*
 * Creates bubbles at a set rate while the game plays, and takes health from those under a pointer
 * press. Initialize must supply an action before PlayBubbleGame can bring up any bubbles. Each new
 * bubble's pop and destroy events are wired back here, so activeBubbles drops it and the game's
 * own events pass the news on.
 */
#include "app/kits/bubble/BubbleGame.h"

#include <algorithm>

#include "app/input/PointerExtensionMethod.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace Saporina {

void BubbleGame::onCreate() {
  activeBubbles.reserve(32);
  touchScratch_.reserve(16);
}

void BubbleGame::onEnable() {
  pressed_ = plat::PointerInput::instance().pressed.connect(this, &BubbleGame::OnPressed);
  // Disabling stopped the creating sequence; a game still playing goes on.
  if (isPlaying_) creating_ = startSequence(CCreateBubbles());
}

void BubbleGame::onDisable() {
  pressed_.reset();
}

void BubbleGame::Initialize(std::shared_ptr<BubbleAction> action) {
  bubbleAction = std::move(action);
  isPlaying_ = false;
  // A new action also ends a running game; PlayBubbleGame has to be called again.
  creating_.stop();
}

void BubbleGame::PlayBubbleGame() {
  isPlaying_ = true;
  creating_.stop();
  // While disabled only the flag is set, and onEnable starts the sequence later.
  if (isActiveAndEnabled()) creating_ = startSequence(CCreateBubbles());
}

void BubbleGame::StopBubbleGame() {
  isPlaying_ = false;
  creating_.stop();
}

plat::Task BubbleGame::CCreateBubbles() {
  for (;;) {
    co_await plat::nextFrame();
    counter_ += world().time.deltaTime;
    // The rate becomes an interval: 0.5 per second means one bubble every 2 seconds. At most one
    // appears per frame, since the counter restarts from 0. Testing the rate first avoids dividing
    // by zero.
    if (createBubbleAmountPerSec > 0 && counter_ >= 1.0f / createBubbleAmountPerSec) {
      counter_ = 0;
      CreateNewBubble();
    }
  }
}

Bubble* BubbleGame::CreateNewBubble() {
  plat::SceneObject* tmpl = bubbleTemplate.get();
  if (!bubbleAction || !tmpl) {
    plat::Log::error(!bubbleAction ? "BubbleGame: no bubble action; call Initialize first"
                                   : "BubbleGame: no bubble template");
    return nullptr;
  }
  Bubble* bubble = bubbleAction->Create(*tmpl);
  if (!bubble) return nullptr;
  bubbleAction->Move(*bubble);
  activeBubbles.push_back(plat::Ref<Bubble>(bubble));
  // A popped bubble goes on to raise onDestroy as well, so Forget runs twice for it; the second
  // time it finds nothing to erase.
  bubble->onPop.add(this, [this](Bubble* b) {
    Forget(b);
    onBubblePop.raise(b);
  });
  bubble->onDestroy.add(this, [this](Bubble* b) {
    Forget(b);
    onBubbleDestroy.raise(b);
  });
  onBubbleCreated.raise(bubble);
  return bubble;
}

void BubbleGame::Forget(Bubble* bubble) {
  const plat::Ref<Bubble> ref(bubble);
  activeBubbles.erase(std::remove(activeBubbles.begin(), activeBubbles.end(), ref), activeBubbles.end());
}

void BubbleGame::OnPressed(const plat::PointerPtr& pointer) {
  if (!isPlaying_ || !pointer) return;
  const Nuvra::Module::Core::UIPointer p = Nuvra::Module::Core::PointerExtensionMethod::WrapPointer(pointer);
  touchScratch_.clear();
  for (const plat::RayHit& hit : p.RaycastHits())
    if (hit.collider)
      if (auto* b = hit.collider->object().get<Bubble>()) {
        // One hit per bubble, however many colliders it carries.
        const plat::Ref<Bubble> ref(b);
        if (std::find(touchScratch_.begin(), touchScratch_.end(), ref) == touchScratch_.end()) touchScratch_.push_back(ref);
      }
  // Handlers may pop or destroy what they are told about.
  for (const auto& ref : touchScratch_) {
    Bubble* b = ref.get();
    if (!b || b->IsGone()) continue;
    onBubbleTouch.raise(b);
    if ((b = ref.get()) && !b->IsGone()) b->Hit();
  }
}

}  // namespace Saporina
