/*
 * Builds child sprites for the effects and fades them; scale, colour and sorting are left to the
 * caller, which gets the sprite back.
 */
#include "app/effects/EffectSprites.h"

#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tweens.h"

namespace Nuvra {

plat::Sprite* MakeSpriteObject(plat::SceneObject& parent, std::string name, const plat::Asset<plat::Picture>& picture,
                               plat::Vec3 local) {
  // Created inactive, so the sprite has its place and picture before it is switched on.
  plat::SceneObject* o = parent.world().createInactiveObject(std::move(name), &parent);
  o->setLocalPosition(local);
  auto* s = o->add<plat::Sprite>();
  s->setPicture(picture);
  o->setActive(true);
  return s;
}

plat::Tween FadeSprite(plat::Sprite* sprite, float alpha, float duration) {
  return plat::tweenColor(
      sprite, [](const plat::Sprite& s) { return s.color; }, [](plat::Sprite& s, plat::Color c) { s.color = c; },
      plat::Color{0, 0, 0, alpha}, duration, plat::kAxisW);
}

}  // namespace Nuvra
