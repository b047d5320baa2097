#pragma once
// Small helpers the effects share: a sprite object made at run time and a
// fade of a sprite's alpha.
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"
#include "platform/tween/Tween.h"

namespace plat {
class Sprite;
}

namespace Nuvra {

constexpr const char* EFFECT_SORTING_LAYER = "WorldUI";
constexpr int EFFECT_SORTING_ORDER = 10000;

// A child of parent at local position `local` with a sprite of the picture.
plat::Sprite* MakeSpriteObject(plat::SceneObject& parent, std::string name, const plat::Asset<plat::Picture>& picture,
                               plat::Vec3 local);
// Tweens only the sprite's alpha.
plat::Tween FadeSprite(plat::Sprite* sprite, float alpha, float duration);

}  // namespace Nuvra
