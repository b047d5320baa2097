/*
 * Converts between Ease values and their text names through one table indexed by the enum's
 * number.
 */
#include "platform/tween/Ease.h"

#include <iterator>

namespace plat {
namespace {

// Entry i names the Ease with value i, so the order must match the enum exactly; inBack is 10 in
// both.
constexpr std::string_view kNames[] = {
    "linear",   "inSine",    "outSine",    "inOutSine",   "inQuad",    "outQuad",     "inOutQuad",
    "inCubic",  "outCubic",  "inOutCubic", "inBack",      "outBack",   "inOutBack",   "inBounce",
    "outBounce", "inOutBounce", "inElastic", "outElastic", "inOutElastic",
};

}  // namespace

bool easeFromName(std::string_view name, Ease& out) {
  for (std::size_t i = 0; i < std::size(kNames); ++i)
    if (kNames[i] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  return false;
}

std::string_view easeName(Ease ease) {
  auto i = static_cast<std::size_t>(ease);
  return i < std::size(kNames) ? kNames[i] : std::string_view{};
}

}  // namespace plat
