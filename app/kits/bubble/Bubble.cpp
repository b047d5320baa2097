/*
 * Counts down a bubble's health, fades its picture and content as hits land, and ends it. Hit
 * leads to Pop at zero health, and Pop leads to DestroyBubble; the hook covers an object destroyed
 * by other means. These paths share gone_, which lets onDestroy go out once.
 */
#include "app/kits/bubble/Bubble.h"

#include <algorithm>
#include <stdexcept>

#include "app/util/NuvraExtensionMethod.h"
#include "platform/core/World.h"

namespace Saporina {

float Bubble::healthRate() const {
  if (MaxHealth == 0) return 0;
  return std::clamp(static_cast<float>(health) / static_cast<float>(MaxHealth), 0.0f, 1.0f);
}

void Bubble::SetItem(const Nuvra::Module::Core::RenderAsset& asset) {
  if (auto* it = item.get()) it->SetRenderer(asset);
}

void Bubble::InitHealth(int maxHealth) {
  MaxHealth = maxHealth;
  health = maxHealth;
}

void Bubble::Hit() {
  if (gone_) return;
  // With MaxHealth 3 the rate goes 2/3, 1/3, 0, and the third hit pops.
  --health;
  const float rate = healthRate();
  if (plat::SceneObject* picture = bubble.get()) {
    try {
      Nuvra::Module::Core::NuvraExtensionMethod::SetAlpha(*picture, rate);
    } catch (const std::invalid_argument&) {
      // A picture without sprite or clip has nothing to fade.
    }
  }
  if (auto* it = item.get()) it->SetAlpha(rate);
  if (health <= 0) Pop();
}

void Bubble::Pop() {
  if (gone_) return;
  // Handlers may destroy this bubble, so self is asked before going on.
  plat::Ref<Bubble> self(this);
  onPop.raise(this);
  if (self.get()) DestroyBubble();
}

void Bubble::DestroyBubble() {
  if (gone_) return;
  // Set before the event, so a handler that calls back in returns at once.
  gone_ = true;
  plat::Ref<Bubble> self(this);
  onDestroy.raise(this);
  if (self.get() && !object().isDestroying()) world().destroy(&object());
}

void Bubble::OnDestroyHook() {
  // Gone some other way (scene change, a caller's destroy): still say so once.
  if (gone_) return;
  gone_ = true;
  onDestroy.raise(this);
}

}  // namespace Saporina
