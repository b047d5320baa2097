/*
 * Scatters transparent sprites at random over a rectangle and lets each fade in and out through
 * its own sequence. The sequences share one counter, and the last to finish destroys their
 * container.
 */
#include "app/effects/Effect_Twinkle.h"

#include <cmath>

#include "app/audio/SoundExtensionMethod.h"
#include "app/effects/EffectSprites.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tweens.h"

namespace Nuvra {

using Nuvra::Module::Core::SoundExtensionMethod;

namespace {
// Counts the twinkles of one field; the container goes with the last one.
struct FieldCounter {
  // Held through a shared_ptr by the callbacks, because Play has returned long before the last of
  // them runs.
  int remaining = 0;
};
}  // namespace

// One twinkle per 0.7 unit cell, scaled by density. An area of 3 by 1.5 has 5 columns and 3 rows;
// at density 0.5 that is 7.5, rounded up to 8. A zero or negative density gives none.
int Effect_Twinkle::TwinkleCount(plat::Vec2 activeSize, float cntVal) {
  const float rows = std::trunc(activeSize.y / 0.7f) + 1;
  const float cols = std::trunc(activeSize.x / 0.7f) + 1;
  const float n = std::ceil(rows * cols * cntVal);
  return n > 0 ? static_cast<int>(n) : 0;
}

void Effect_Twinkle::Play(plat::Vec2 activeSize, float twincleScale, float delay, float cntVal) {
  SoundExtensionMethod::PlaySound(audClip.shared());
  const float W = activeSize.x, H = activeSize.y;
  const int n = TwinkleCount(activeSize, cntVal);
  plat::World& w = world();
  plat::SceneObject* container = w.createObject("Twinkle", &object());
  container->setLocalPosition({0, 0, 0});
  // With no twinkles no callback would ever remove the container, so it goes here. The sound has
  // already been started.
  if (n == 0) {
    w.destroy(container);
    return;
  }
  const float a = Step(W);
  auto counter = std::make_shared<FieldCounter>();
  counter->remaining = n;
  plat::ObjectRef containerRef(container);
  for (int i = 0; i < n; ++i) {
    const float x = plat::Random::range(0.0f, W);
    const float y = plat::Random::range(0.0f, H);
    plat::Sprite* s = MakeSpriteObject(*container, "", twinkleSprite, {x - W / 2, y - H / 2, 0});
    plat::SceneObject* twinkle = &s->object();
    const float r = plat::Random::range(0.3f, 0.8f);
    twinkle->setLocalScale({r * twincleScale, r * twincleScale, 1});
    s->color = plat::Color{1, 1, 1, 0};
    s->setSortingLayer(EFFECT_SORTING_LAYER);
    s->sortingOrder = EFFECT_SORTING_ORDER;
    plat::ObjectRef twinkleRef(twinkle);
    // All sequences start together; the growing fade time spreads them out. With a step of 0.01,
    // twinkle 50 takes 0.5 s to appear and 0.1 s to vanish, while twinkle 0 has no fade time at
    // all.
    plat::sequence()
        .appendInterval(delay)
        .append(FadeSprite(s, 1, a * i))
        .append(FadeSprite(s, 0, a * i / 5))
        .appendCallback([twinkleRef, containerRef, counter] {
          plat::World& world = plat::World::current();
          if (plat::SceneObject* t = twinkleRef.get()) world.destroy(t);
          if (--counter->remaining == 0)
            if (plat::SceneObject* c = containerRef.get()) world.destroy(c);
        });
  }
}

}  // namespace Nuvra
