/*
 * Puts the English or the Korean wording into the text component on its own object; any language
 * but English gets the Korean.
 */
#include "modules/popup/intro/InlineTextByLanguage.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace Nuvra::Module::Popup {

void InlineTextByLanguage::UpdateByLanguage(Core::ELanguage language) {
  if (plat::Text* t = object().get<plat::Text>()) t->text = language == Core::ELanguage::English ? english : korean;
}

}  // namespace Nuvra::Module::Popup
