#pragma once
#include "platform/core/Component.h"

namespace Nuvra::Module::Core {

// Start-up steps of the first scene: frame rate, language, tween pool. They
// run once per process, however often the first scene is loaded. The data
// tables are read first, so a broken table stops the start-up.
class DataInitializer : public plat::Component {
 public:
  static constexpr int targetFrame = 30;
  static constexpr int TWEEN_CAPACITY = 1250;
  static constexpr int SEQUENCE_CAPACITY = 312;
  static bool initialized;
  static void ResetForTests() { initialized = false; }

  // Reads the word, popup and scene tables now; a broken one throws its
  // TableError (naming table, row and attribute) so the launcher can report
  // it and exit non-zero instead of running on half a table.
  static void LoadTables();

 protected:
  void onCreate() override;
};

}  // namespace Nuvra::Module::Core
