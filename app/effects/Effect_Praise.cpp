#include "app/effects/Effect_Praise.h"

#include "app/audio/SoundExtensionMethod.h"
#include "app/core/GameManager.h"
#include "app/effects/EffectSprites.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tweens.h"

namespace Nuvra {

using namespace Nuvra::Module::Core;

void Effect_Praise::Play() {
  const bool korean = GameManager::Language() == ELanguage::Korean;
  const plat::Asset<plat::AudioClip>& clip = korean ? korClip : engClip;
  if (clip) SoundExtensionMethod::PlaySound(clip.shared());
  plat::Sprite* s = MakeSpriteObject(object(), "Praise", korean ? korSprite : engSprite, {0, 0, 0});
  s->setSortingLayer(EFFECT_SORTING_LAYER);
  s->sortingOrder = SORTING_ORDER;
  plat::SceneObject* ribbon = &s->object();
  ribbon->setLocalScale({0, 0, 1});
  plat::ObjectRef self(&object());
  plat::sequence()
      .append(plat::scaleTo(ribbon, plat::Vec3(1, 1, 1), POP_TIME).ease(plat::Ease::OutBack))
      .appendInterval(HOLD_TIME)
      .append(FadeSprite(s, 0, FADE_TIME))
      .appendCallback([self] {
        if (plat::SceneObject* o = self.get())
          if (!o->isDestroying()) o->world().destroy(o);
      })
      .link(&object());
}

}  // namespace Nuvra
