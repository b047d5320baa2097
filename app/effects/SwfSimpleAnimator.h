#pragma once
#include <string>
#include <vector>

#include "app/effects/SwfSimpleAnimation.h"

namespace Nuvra::Module::Core {

// Switches a character between its named clips. Collects every
// SwfSimpleAnimation below it (inactive ones too) when created; the first
// whose object is active is the current one.
class SwfSimpleAnimator : public plat::Component {
 public:
  std::vector<plat::Ref<SwfSimpleAnimation>> animations;

  SwfSimpleAnimation* curAnim() const { return curAnim_.get(); }
  // Exact, case-sensitive; none when no animation has the name.
  SwfSimpleAnimation* GetAnim(const std::string& animName) const;
  // Stops the current clip and plays the named one from frame 0 (also when it
  // is the current one). An unknown name writes one error line, stops the
  // current clip and leaves no current animation.
  void Play(const std::string& animName);

 protected:
  void onCreate() override;

 private:
  void Collect();
  plat::Ref<SwfSimpleAnimation> curAnim_;
  bool collected_ = false;
};

}  // namespace Nuvra::Module::Core
