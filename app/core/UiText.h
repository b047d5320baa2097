#pragma once
#include <string>

#include "platform/core/Component.h"

namespace Nuvra::Module::Core {

// The text a shell component writes to; stands between the shell and the UI
// text element so the shell's logic does not wait on drawing.
class UiText : public plat::Component {
 public:
  std::string text;
  virtual void SetText(const std::string& t) { text = t; }
};

}  // namespace Nuvra::Module::Core
