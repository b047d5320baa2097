#include "app/effects/Effect_Click.h"

#include "app/audio/SoundExtensionMethod.h"
#include "app/effects/EffectSprites.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"

namespace Nuvra {

using Nuvra::Module::Core::SoundExtensionMethod;

void Effect_Click::Play() { startSequence(CPlay()); }

plat::Task Effect_Click::CPlay() {
  SoundExtensionMethod::PlaySound(effAudClip.shared());
  plat::Sprite* sprite = nullptr;
  if (!effectSprites.empty()) {
    sprite = MakeSpriteObject(object(), "eff parent", effectSprites[0], {0, 0, 0});
    sprite->sortingOrder = SORTING_ORDER;
  }
  plat::Ref<plat::Sprite> spriteRef(sprite);
  // Frame times are counted from the start, so frames at 1/30 s do not add up
  // rounding on every frame.
  const double start = world().time.time;
  for (std::size_t i = 1; i < effectSprites.size(); ++i) {
    if (plat::Sprite* s = spriteRef.get()) s->setPicture(effectSprites[i]);
    const double due = start + FRAME_TIME * static_cast<double>(i);
    co_await plat::seconds(static_cast<float>(due - world().time.time));
  }
  world().destroy(&object());
}

}  // namespace Nuvra
