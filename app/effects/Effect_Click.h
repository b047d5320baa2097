#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace Nuvra {

// A small frame animation where the screen was touched. The first frame only
// starts the renderer; frames 1 onward show FRAME_TIME each, then the effect
// object goes.
class Effect_Click : public plat::Component {
 public:
  static constexpr int SORTING_ORDER = 10000;
  static constexpr float FRAME_TIME = 0.04f;

  std::vector<plat::Asset<plat::Picture>> effectSprites;
  plat::Asset<plat::AudioClip> effAudClip;

  void Play();

 private:
  plat::Task CPlay();
};

}  // namespace Nuvra
