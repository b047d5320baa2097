#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The one named, ordered list of sorting layers. A layer's value is its
// position in the list: later layers draw over earlier ones. Read from the
// content file "config/sorting_layers" ({"layers": ["Default", ...]}); when the
// file is missing or broken the built-in list is used (and the problem logged).
class SortingLayers {
 public:
  // Layer value of a name; an unknown name logs one error line and reads as the value of "Default".
  static int value(std::string_view name);
  // Whether the list holds the name (no log).
  static bool has(std::string_view name);
  // Name at a value; "Default" when out of range.
  static const std::string& name(int value);
  static const std::vector<std::string>& names();

  // Replaces the list (tests, tools). Must contain "Default".
  static void set(std::vector<std::string> names);
  // Reads the list from a JSON file; false (and the list unchanged) on a bad file.
  static bool loadFile(const std::filesystem::path& path);
  // Back to the built-in list; the content file is read again on next use.
  static void resetForTests();

  static const std::vector<std::string>& builtIn();
};

}  // namespace plat
