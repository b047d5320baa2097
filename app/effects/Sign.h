#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/scene/Resources.h"

namespace Nuvra::Module::Core {

// The wrong-answer mark: fades in where the caller put it, jitters sideways,
// sounds, fades out and destroys itself.
class Sign : public plat::Component {
 public:
  static constexpr const char* TEMPLATE_NAME = "Sign";

  float fadeTime = 0.1f;
  float showTime = 0.2f;
  bool playClip = true;
  bool vibrate = true;
  plat::Asset<plat::AudioClip> wrongClip;

  // A new sign from the "Sign" template (loaded once, kept for the run), a
  // top-level object of the current scene; none when the template is missing.
  static Sign* CreateSignObject();
  static void ResetForTests();

 protected:
  void onStart() override;
};

}  // namespace Nuvra::Module::Core
