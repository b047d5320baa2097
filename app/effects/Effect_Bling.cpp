/*
 * Plays a sound and throws small sprites out from the effect's centre, each driven by its own
 * tween sequence. The sequences go on after Play returns and meet in remaining_: SparkleDone
 * counts it down, and the sparkle that brings it to zero takes the effect object with it.
 */
#include "app/effects/Effect_Bling.h"

#include <array>

#include "app/audio/SoundExtensionMethod.h"
#include "app/util/NuvraExtensionMethod.h"
#include "app/effects/EffectSprites.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tweens.h"

namespace Nuvra {

using Nuvra::Module::Core::NuvraExtensionMethod;
using Nuvra::Module::Core::SoundExtensionMethod;

void Effect_Bling::Play(float distance, float scale, float delay, float count) {
  SoundExtensionMethod::PlaySound(audClip.shared(), 0.5f);
  plat::World& w = world();
  plat::SceneObject* container = w.createObject("Bling", &object());
  container->setLocalPosition({0, 0, 0});

  const int n = plat::toIntClamped(count * 9);
  if (n <= 0) {
    // Nothing would ever destroy an empty burst.
    w.destroy(&object());
    return;
  }
  constexpr float D = 0.70710677f;
  // Eight directions of length 1, D being half the square root of 2. With nine sparkles each
  // direction is used once and the first of the shuffled list twice.
  std::vector<plat::Vec2> dirs = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {D, D}, {D, -D}, {-D, D}, {-D, -D}};
  NuvraExtensionMethod::Shuffle(dirs);

  // Added, not assigned, so a second Play during a burst keeps the object until both bursts are
  // done.
  remaining_ += n;
  plat::Ref<Effect_Bling> self(this);
  for (int i = 0; i < n; ++i) {
    const int k = plat::Random::range(-1, 2);
    const int j = plat::Random::range(-1, 2);
    // The same j shifts both axes. For direction {1, 0}, j = 1 and distance 2 the target is {1.1,
    // 0.1} * 1.8 = {1.98, 0.18}.
    const plat::Vec2 target = (dirs[static_cast<std::size_t>(i % 8)] + plat::Vec2{j / 10.0f, j / 10.0f}) * distance * 0.9f;
    plat::Sprite* s = MakeSpriteObject(*container, "bling", blingSprite, {0, 0, 0});
    plat::SceneObject* sparkle = &s->object();
    const float size = (0.7f + k / 10.0f) * scale;
    sparkle->setLocalScale({size, size, 1});
    s->color.a = 0;
    s->setSortingLayer(EFFECT_SORTING_LAYER);
    s->sortingOrder = EFFECT_SORTING_ORDER;

    // Time grows with the way to go, so sparkles average 3 units a second whatever their target.
    const float travel = target.length() / 3.0f;
    const float sign = plat::Random::range(0, 2) == 0 ? 1.0f : -1.0f;
    const float wait = plat::Random::range(0, 3) / 10.0f;
    plat::Ref<plat::Sprite> sprite(s);
    plat::ObjectRef sparkleRef(sparkle);
    plat::sequence()
        .appendInterval(wait + delay)
        .appendCallback([sprite] {
          if (plat::Sprite* sp = sprite.get()) sp->color.a = 1;
        })
        .append(plat::localMoveTo(sparkle, {target.x, target.y, 0}, travel))
        .join(plat::localRotateTo(sparkle, 180.0f * sign, travel))
        .appendCallback([self, sparkleRef] {
          if (Effect_Bling* b = self.get()) b->SparkleDone(sparkleRef.get());
        });
  }
}

void Effect_Bling::SparkleDone(plat::SceneObject* sparkle) {
  if (sparkle) world().destroy(sparkle);
  if (--remaining_ == 0) world().destroy(&object());
}

}  // namespace Nuvra
