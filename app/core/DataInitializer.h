#pragma once
#include "platform/core/Component.h"

namespace Nuvra::Module::Core {

// Start-up steps of the first scene: frame rate, language, tween pool. They
// run once per process, however often the first scene is loaded.
class DataInitializer : public plat::Component {
 public:
  static constexpr int targetFrame = 30;
  static constexpr int TWEEN_CAPACITY = 1250;
  static constexpr int SEQUENCE_CAPACITY = 312;
  static bool initialized;
  static void ResetForTests() { initialized = false; }

 protected:
  void onCreate() override;
};

}  // namespace Nuvra::Module::Core
