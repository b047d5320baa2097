#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace Nuvra {

// A burst of sparkles flying out from the effect's place; the whole effect
// object goes once the last sparkle is gone (at once when there is none).
class Effect_Bling : public plat::Component {
 public:
  plat::Asset<plat::Picture> blingSprite;
  plat::Asset<plat::AudioClip> audClip;

  // count 1 makes nine sparkles; fewer than one sparkle destroys the effect at once.
  void Play(float distance, float scale, float delay, float count);

  // Sparkles made by the last Play and not yet gone.
  int RemainingSparkles() const { return remaining_; }

 private:
  void SparkleDone(plat::SceneObject* sparkle);
  int remaining_ = 0;
};

}  // namespace Nuvra
