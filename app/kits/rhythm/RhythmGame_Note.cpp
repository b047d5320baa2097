#include "app/kits/rhythm/RhythmGame_Note.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

namespace Nuvra::Module::Core {

float RhythmGame_Note::sync = 0;

namespace {

// The whole text must be the number, read the same in every locale.
template <class T>
bool parseWhole(const std::string& text, T& out) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  T v{};
  in >> v;
  if (in.fail()) return false;
  in >> std::ws;
  if (!in.eof()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(v)) return false;
  }
  out = v;
  return true;
}

}  // namespace

void RhythmGame_Note::Initialize(const XmlAttributes& a) {
  bit = 0;
  type = ENoteType::SingleNote;
  lineIndex = 0;
  if (a.Has("bit")) {
    const std::string text = a.Get("bit");
    if (!parseWhole(text, bit)) a.Fail("bit", "not a number: \"" + text + "\"");
  }
  if (a.Has("lineIndex")) {
    const std::string text = a.Get("lineIndex");
    if (!parseWhole(text, lineIndex)) a.Fail("lineIndex", "not a whole number: \"" + text + "\"");
  }
  // SingleNote is the only kind, so every "type" value reads as it.
}

}  // namespace Nuvra::Module::Core
