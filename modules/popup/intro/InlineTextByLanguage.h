#pragma once
#include <string>

#include "app/tables/ChangeByLanguage.h"

namespace plat {
class Text;
}

namespace Nuvra::Module::Popup {

// A text written in the scene in both languages (the consent screen's own
// wording), following the current language like the table-keyed texts.
class InlineTextByLanguage : public Core::ChangeByLanguage {
 public:
  std::string korean;
  std::string english;
  void UpdateByLanguage(Core::ELanguage language) override;
};

}  // namespace Nuvra::Module::Popup
