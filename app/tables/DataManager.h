#pragma once
#include <map>
#include <string>

#include "app/core/ELanguage.h"
#include "app/tables/PopupData.h"
#include "app/tables/WordData.h"

namespace Nuvra::Module::Core {

// The word and popup tables, read together on first use. A table fault is
// thrown to the first user and again to every later one: nothing runs on
// half a table.
class DataManager {
 public:
  static const std::map<std::string, WordData>& wordConfigs();
  static const std::map<std::string, PopupData>& popupConfigs();

  // "\n" written as backslash + n in the table becomes a line break. A key not
  // in the table yields the key itself and one error line naming it.
  static std::string GetWord(const std::string& key, ELanguage language);

  // Reads both tables now (start-up calls it to fail early).
  static void Load();
  static void ResetForTests();
};

}  // namespace Nuvra::Module::Core
