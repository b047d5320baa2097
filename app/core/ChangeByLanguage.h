#pragma once
#include <string>

#include "app/core/ELanguage.h"
#include "app/core/UiText.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Nuvra::Module::Core {

// Follows the current language while enabled; a disabled one catches up when
// it is enabled again.
class ChangeByLanguage : public plat::Component {
 public:
  std::string key;
  virtual void UpdateByLanguage(ELanguage language) = 0;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  plat::EventToken token_ = 0;
};

// Shows the word `key` of the word table.
class TextByLanguage : public ChangeByLanguage {
 public:
  plat::Ref<UiText> text;
  void UpdateByLanguage(ELanguage language) override;

 protected:
  void onCreate() override;
};

}  // namespace Nuvra::Module::Core
