#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Nuvra::Module::Core {

// Tints the frame clip on its object with one colour of the list, chosen at
// random when created.
class SwfTint : public plat::Component {
 public:
  std::vector<plat::Color> colorList;

 protected:
  void onCreate() override;
};

}  // namespace Nuvra::Module::Core
