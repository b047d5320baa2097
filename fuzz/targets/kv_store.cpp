// The key-value store's file: whatever prefs.json holds, opening the store
// either reads it or sets it aside and starts empty; what was read, saved and
// read again, comes back the same.
#include <cmath>
#include <variant>

#include "fuzz/FuzzSupport.h"
#include "platform/store/KeyValueStore.h"

namespace {
std::filesystem::path g_dir;

// Two stores match when they hold the same keys with the same types and values. Equal sizes are
// checked first, so walking one side is enough to find a key that only the other has.
bool sameValues(const plat::KeyValueStore& a, const plat::KeyValueStore& b) {
  if (a.values().size() != b.values().size()) return false;
  for (const auto& [k, v] : a.values()) {
    auto it = b.values().find(k);
    // The type must match before the value is read: int 1 and float 1.0 differ here, and
    // std::get<float> below cannot throw.
    if (it == b.values().end() || it->second.index() != v.index()) return false;
    if (const float* f = std::get_if<float>(&v)) {
      float g = std::get<float>(it->second);
      // NaN is unequal even to itself, so a pair of NaNs is let through as a match.
      if (!(std::isnan(*f) && std::isnan(g)) && *f != g) return false;
    } else if (v != it->second) {
      return false;
    }
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::quietLog();
  g_dir = fuzzsupport::scratchDir("store");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(g_dir, ec))
    if (e.path().filename().string().rfind("prefs.json.corrupt", 0) == 0) std::filesystem::remove(e.path(), ec);
  fuzzsupport::writeFile(g_dir / plat::FileKeyValueStore::kFileName, fuzzsupport::asText(data, size));
  std::map<std::string, plat::KeyValueStore::Value, std::less<>> first;
  {
    // The inner scope destroys this store before the second one opens the same folder; only the
    // copy in first lives on.
    plat::FileKeyValueStore store(g_dir);
    first = store.values();
    if (!store.save()) __builtin_trap();
  }
  plat::FileKeyValueStore again(g_dir);
  plat::MemoryKeyValueStore expected;
  // Replays the values through the typed setters, so both sides of the comparison are stores.
  for (const auto& [k, v] : first) std::visit([&, &k = k](const auto& x) {
      using X = std::decay_t<decltype(x)>;
      if constexpr (std::is_same_v<X, int>) expected.setInt(k, x);
      else if constexpr (std::is_same_v<X, float>) expected.setFloat(k, x);
      else expected.setString(k, x);
    }, v);
  if (!sameValues(expected, again)) __builtin_trap();
  return 0;
}
