/*
 * Ties the names used in scene files to the components of the intro and the consent screen,
 * pairing each string with a member pointer.
 */
#include "modules/popup/IntroTypes.h"

#include "modules/popup/intro/InlineTextByLanguage.h"
#include "modules/popup/intro/IntroSplash.h"
#include "modules/popup/intro/IntroVideo.h"
#include "modules/popup/intro/PopupPolicy.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace Nuvra::Module::Popup {

// The strings are the contract with the scene files: changing one breaks the scenes that use it,
// while a C++ member can be renamed as long as its string stays.
void RegisterIntroTypes(plat::TypeRegistry& r) {
  r.component<IntroVideo>("IntroVideo").method("OnIntroVideoFinish", &IntroVideo::OnIntroVideoFinish);
  r.component<InlineTextByLanguage>("InlineTextByLanguage")
      .base<Core::ChangeByLanguage>()
      .field("korean", &InlineTextByLanguage::korean)
      .field("english", &InlineTextByLanguage::english);
  r.component<IntroSplash>("IntroSplash").field("duration", &IntroSplash::duration);
  // OnButtonOk is registered by name so that a scene can attach it to a button.
  r.component<PopupPolicy>("PopupPolicy")
      .field("service", &PopupPolicy::service)
      .field("policy", &PopupPolicy::policy)
      .field("serviceRead", &PopupPolicy::serviceRead)
      .field("policyRead", &PopupPolicy::policyRead)
      .field("btnOk", &PopupPolicy::btnOk)
      .method("OnButtonOk", &PopupPolicy::OnButtonOk);
}

}  // namespace Nuvra::Module::Popup
