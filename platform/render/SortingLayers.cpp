/*
 * Keeps one process-wide list of layer names behind a lock and translates between a name and its
 * index. Lookups load the content file on first use; set and a successful loadFile replace the
 * list and mark it loaded, so later lookups leave it alone. Indices already handed out are not
 * updated: after a replacement they stand for whatever name sits at that position.
 */
#include "platform/render/SortingLayers.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"

namespace plat {

namespace {
struct State {
  std::vector<std::string> names = SortingLayers::builtIn();
  bool loaded = false;
  std::vector<std::string> warned;
};
State& state() {
  static State s;
  return s;
}
// Recursive because a lookup holds the lock while ensureLoaded calls loadFile, which takes it
// again.
std::recursive_mutex& mutex() {
  static std::recursive_mutex m;
  return m;
}

void ensureLoaded() {
  State& s = state();
  if (s.loaded) return;
  // Set before the attempt, so a missing or broken file is tried once and not on every lookup.
  s.loaded = true;
  if (auto path = Resources::resolve("config/sorting_layers", {".json"})) SortingLayers::loadFile(*path);
}

std::optional<std::vector<std::string>> parse(const std::string& text, std::string& why) {
  // With exceptions turned off, malformed text gives a discarded value, which the next check
  // rejects.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("layers") || !j["layers"].is_array()) {
    why = "expected {\"layers\": [names]}";
    return std::nullopt;
  }
  std::vector<std::string> out;
  for (const auto& n : j["layers"]) {
    if (!n.is_string() || n.get<std::string>().empty()) {
      why = "layer names must be non-empty strings";
      return std::nullopt;
    }
    // A second entry could never be reached by name, since value returns the first match.
    if (std::find(out.begin(), out.end(), n.get<std::string>()) != out.end()) {
      why = "layer \"" + n.get<std::string>() + "\" is listed twice";
      return std::nullopt;
    }
    out.push_back(n.get<std::string>());
  }
  if (std::find(out.begin(), out.end(), "Default") == out.end()) {
    why = "the list must contain \"Default\"";
    return std::nullopt;
  }
  return out;
}
}  // namespace

const std::vector<std::string>& SortingLayers::builtIn() {
  static const std::vector<std::string> names{"Default", "WorldUI", "CutScene", "ScreenSpaceOverlay"};
  return names;
}

int SortingLayers::value(std::string_view name) {
  std::lock_guard lock(mutex());
  ensureLoaded();
  State& s = state();
  for (std::size_t i = 0; i < s.names.size(); ++i)
    if (s.names[i] == name) return static_cast<int>(i);
  // Remembers the names already reported, so a bad name looked up every frame logs once.
  if (std::find(s.warned.begin(), s.warned.end(), name) == s.warned.end()) {
    s.warned.emplace_back(name);
    Log::error("unknown sorting layer \"" + std::string(name) + "\", drawn on \"Default\"");
  }
  // "Default" may stand anywhere in the list, so its index is searched for and not taken as 0.
  for (std::size_t i = 0; i < s.names.size(); ++i)
    if (s.names[i] == "Default") return static_cast<int>(i);
  return 0;
}

bool SortingLayers::has(std::string_view name) {
  std::lock_guard lock(mutex());
  ensureLoaded();
  const auto& n = state().names;
  return std::find(n.begin(), n.end(), name) != n.end();
}

const std::string& SortingLayers::name(int value) {
  std::lock_guard lock(mutex());
  ensureLoaded();
  const auto& n = state().names;
  if (value >= 0 && value < static_cast<int>(n.size())) return n[value];
  static const std::string def = "Default";
  return def;
}

const std::vector<std::string>& SortingLayers::names() {
  std::lock_guard lock(mutex());
  ensureLoaded();
  return state().names;
}

void SortingLayers::set(std::vector<std::string> names) {
  std::lock_guard lock(mutex());
  // Inserting at the front moves the others up by one: {"A", "B"} becomes Default 0, A 1, B 2.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  state().names = std::move(names);
  state().loaded = true;
}

bool SortingLayers::loadFile(const std::filesystem::path& path) {
  std::lock_guard lock(mutex());
  std::string why;
  std::optional<std::vector<std::string>> names;
  // An exception while reading leaves names empty and its message in why, so it ends in the same
  // error path as a rejected list.
  try {
    names = parse(Resources::readFile(path), why);
  } catch (const std::exception& e) {
    why = e.what();
  }
  if (!names) {
    Log::error("sorting layers " + path.string() + ": " + why + "; using the built-in list");
    return false;
  }
  state().names = std::move(*names);
  state().loaded = true;
  return true;
}

void SortingLayers::resetForTests() {
  std::lock_guard lock(mutex());
  // Also forgets the reported names, so an unknown name logs again.
  state() = State{};
}

}  // namespace plat
