/*
 * Runs a looping yoyo tween on the object's scale, tagged with this component so that Pause,
 * Resume and Stop can find it.
 */
#include "app/timers/ScaleAnimation.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Core {

void ScaleAnimation::onCreate() {
  // Must come before Play, which computes its target from originScale.
  originScale = object().localScale();
  if (playOnAwake) Play();
}

void ScaleAnimation::Play() {
  plat::sequence()
      .append(plat::scaleTo(&object(), originScale * targetScale, animTime))
      .loops(plat::kLoopForever, plat::LoopType::Yoyo)
      .tag(this)
      .link(&object());
}

void ScaleAnimation::Pause() { plat::pauseTweens(this); }

void ScaleAnimation::Resume() { plat::restartTweens(this); }

void ScaleAnimation::Stop() {
  // Killed first, so the tween cannot write over the restored scale.
  plat::killTweens(this);
  object().setLocalScale(originScale);
}

}  // namespace Nuvra::Module::Core
