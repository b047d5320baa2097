#pragma once
#include <string>

#include "platform/core/Component.h"

namespace plat {
class ClipController;
class FrameClip;
}  // namespace plat

namespace Nuvra::Module::Core {

// One named clip of a character. Playing shows its object and starts the clip
// from frame 0; stopping hides it and rewinds, so one clip shows at a time.
class SwfSimpleAnimation : public plat::Component {
 public:
  std::string animName;

  void Play();
  void Stop();
  // The clip player on the same object (looked up on first use, since the
  // object may still be inactive when the animator collects it).
  plat::ClipController* Player() const;
  plat::FrameClip* Clip() const;
};

}  // namespace Nuvra::Module::Core
