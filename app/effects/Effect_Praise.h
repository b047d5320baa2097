#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace Nuvra {

// The word of praise that closes a stage: a ribbon that pops in over the scene,
// stays long enough to be seen, and fades, with the narrator saying it. Picture
// and voice follow the language; the effect object goes when the ribbon has faded.
class Effect_Praise : public plat::Component {
 public:
  static constexpr float POP_TIME = 0.35f;
  static constexpr float HOLD_TIME = 1.8f;
  static constexpr float FADE_TIME = 0.4f;
  static constexpr int SORTING_ORDER = 10001;  // above the twinkles

  plat::Asset<plat::Picture> korSprite;
  plat::Asset<plat::Picture> engSprite;
  plat::Asset<plat::AudioClip> korClip;
  plat::Asset<plat::AudioClip> engClip;

  void Play();
};

}  // namespace Nuvra
