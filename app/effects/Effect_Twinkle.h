#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace Nuvra {

// A field of twinkles over a rectangle centred on the effect, lighting up one
// after another. The twinkles' container goes once the last twinkle is gone;
// the effect object itself stays until its scene closes.
class Effect_Twinkle : public plat::Component {
 public:
  plat::Asset<plat::Picture> twinkleSprite;
  plat::Asset<plat::AudioClip> audClip;

  void Play(plat::Vec2 activeSize, float twincleScale, float delay, float cntVal);

  // How many twinkles Play makes for an area and density.
  static int TwinkleCount(plat::Vec2 activeSize, float cntVal);
  // Seconds between the fade-ins of two neighbours: slower on narrow areas.
  static float Step(float width) { return width < 3 ? 0.03f : 0.01f; }
};

}  // namespace Nuvra
