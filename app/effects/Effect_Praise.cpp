#include "app/effects/Effect_Praise.h"

#include "app/audio/SoundExtensionMethod.h"
#include "app/core/GameManager.h"
#include "app/parents/ParentSettings.h"
#include "app/effects/EffectSprites.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tweens.h"

namespace Nuvra {

using namespace Nuvra::Module::Core;

void Effect_Praise::Play() {
  const bool korean = GameManager::Language() == ELanguage::Korean;
  // The ribbon is text, the cheer a voice: each follows its own language.
  const plat::Asset<plat::AudioClip>& clip = ParentSettings::VoiceLanguage() == ELanguage::Korean ? korClip : engClip;
  // On the scenes' voice track, after whatever line is being said: the friends take turns.
  if (clip) SoundExtensionMethod::AppendSound(clip.shared(), "voice");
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
