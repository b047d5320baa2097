#pragma once
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/tween/Tween.h"

namespace Nuvra::Module::Core {

// Base of the hand guides: one tween sequence at a time. When play begins
// and loopOnAwake is set, the loop starts after awakeDelay seconds; switching
// the object off before then stops that wait.
class Guide : public plat::Component {
 public:
  plat::TweenSequence actionSequence;
  bool isActionPlaying = false;

  bool loopOnAwake = true;
  float awakeDelay = 1;

 protected:
  // Clears isActionPlaying and kills the sequence where it stands.
  void KillActionSequence();
  // Starts a fresh sequence tagged with this guide and remembers it.
  plat::TweenSequence& NewSequence();
  // Hides the icon and clears isActionPlaying: the end of a one-shot.
  void EndOneShot(plat::SceneObject* icon);

  virtual void OnBeginPlay() {}
  virtual void StartLoop() = 0;

  void onStart() override;
  void onDestroy() override;

 private:
  plat::Task CAwake();
};

void SetShown(const plat::ObjectRef& obj, bool shown);

}  // namespace Nuvra::Module::Core
