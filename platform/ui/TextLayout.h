#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace plat {

// A stretch of text in one colour. Runs without a colour of their own take the
// text's colour.
struct TextRun {
  std::string text;
  bool hasColor = false;
  Color color{};
};

// Splits <color=#RRGGBB>…</color> mark-up (also #RRGGBBAA and a few colour
// names) into runs; colours nest. A tag that is not valid mark-up stays in the
// text as written; an unclosed colour runs to the end.
std::vector<TextRun> parseColorMarkup(std::string_view text);
// "#RRGGBB", "#RRGGBBAA" or a known name; false when neither.
bool parseColorValue(std::string_view value, Color& out);

enum class TextAnchor : std::uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// Fractions of the free space to the left of / below the text: 0, 0.5 or 1.
float horizontalFraction(TextAnchor a);
float verticalFraction(TextAnchor a);  // 0 = bottom, 1 = top

// Lines of laid-out text, in pixels of the font used for measuring.
struct TextLine {
  struct Span {
    std::string text;
    std::size_t run = 0;  // index into the runs
    float x = 0;          // from the line's left edge
  };
  std::vector<Span> spans;
  float width = 0;
};

struct TextLayoutResult {
  std::vector<TextRun> runs;
  std::vector<TextLine> lines;
  float width = 0;  // widest line
};

// Width in pixels of a piece of UTF-8 text.
using MeasureText = std::function<float(std::string_view)>;

// Breaks runs into lines: at every line feed, and, when wrapWidth > 0, before
// a word that would not fit (spaces at the break are dropped). A word wider
// than wrapWidth on its own breaks between characters.
TextLayoutResult layoutText(std::vector<TextRun> runs, float wrapWidth, const MeasureText& measure);

}  // namespace plat
