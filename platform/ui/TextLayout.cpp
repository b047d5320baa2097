/*
 * Turns marked-up text into coloured runs and breaks runs into measured lines, without touching a
 * font itself. parseColorMarkup makes the runs and reads their colours with parseColorValue.
 * layoutText joins the runs into one string, so that a word may cross a run border, and cuts each
 * finished line into spans that refer to their run by index. Widths come from the caller's measure
 * callback, so wrapWidth must be in the same unit.
 */
#include "platform/ui/TextLayout.h"

#include <cctype>

namespace plat {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  std::uint32_t rgb;
};
constexpr NamedColor kNames[] = {
    {"aqua", 0x00ffff},   {"black", 0x000000},  {"blue", 0x0000ff},    {"brown", 0xa52a2a}, {"cyan", 0x00ffff},
    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000}, {"grey", 0x808080},  {"gray", 0x808080},
    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00}, {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000},  {"orange", 0xffa500}, {"purple", 0x800080},  {"red", 0xff0000},   {"silver", 0xc0c0c0},
    {"teal", 0x008080},   {"white", 0xffffff},  {"yellow", 0xffff00},
};

std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xe) return 3;
  if ((lead >> 3) == 0x1e) return 4;
  return 1;  // a stray continuation byte counts on its own
}

}  // namespace

bool parseColorValue(std::string_view v, Color& out) {
  // One pair of matching quotes is accepted around the value, as in <color="red">.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    if (v.size() != 7 && v.size() != 9) return false;
    float ch[4] = {1, 1, 1, 1};
    // Each step reads the two digits after position i. "#ff8000" gives 1, 128/255 and 0 and leaves
    // alpha at its preset 1.
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
      int hi = hexDigit(v[i + 1]), lo = i + 2 < v.size() ? hexDigit(v[i + 2]) : -1;
      if (hi < 0 || lo < 0) return false;
      ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  for (const auto& n : kNames) {
    if (v == n.name) {
      out = {((n.rgb >> 16) & 0xff) / 255.0f, ((n.rgb >> 8) & 0xff) / 255.0f, (n.rgb & 0xff) / 255.0f, 1};
      return true;
    }
  }
  return false;
}

std::vector<TextRun> parseColorMarkup(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<Color> stack;
  std::string current;
  // Ends the current run in the innermost open colour. It has to run before the stack changes, or
  // text already collected would take the wrong colour.
  auto flush = [&] {
    if (current.empty()) return;
    TextRun r;
    r.text = std::move(current);
    current.clear();
    if (!stack.empty()) {
      r.hasColor = true;
      r.color = stack.back();
    }
    runs.push_back(std::move(r));
  };
  constexpr std::string_view kOpen = "<color=";
  constexpr std::string_view kClose = "</color>";
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      if (text.compare(i, kOpen.size(), kOpen) == 0) {
        std::size_t end = text.find('>', i);
        Color c;
        // When the tag is unfinished or its colour unknown, control falls through to the push_back
        // below and the '<' becomes ordinary text.
        if (end != std::string_view::npos && parseColorValue(text.substr(i + kOpen.size(), end - i - kOpen.size()), c)) {
          flush();
          stack.push_back(c);
          i = end + 1;
          continue;
        }
      } else if (text.compare(i, kClose.size(), kClose) == 0 && !stack.empty()) {
        flush();
        stack.pop_back();
        i += kClose.size();
        continue;
      }
    }
    current.push_back(text[i]);
    ++i;
  }
  flush();
  return runs;
}

// The enum goes row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives 1 here and 5 / 3
// = 1 gives 0.5 vertically.
float horizontalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float verticalFraction(TextAnchor a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

TextLayoutResult layoutText(std::vector<TextRun> runs, float wrapWidth, const MeasureText& measure) {
  TextLayoutResult res;
  struct Char {
    std::size_t byte, len, run;
  };
  std::string plain;
  std::vector<Char> chars;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::string& t = runs[r].text;
    for (std::size_t b = 0; b < t.size();) {
      // A sequence cut short at the end of a run is limited to the bytes that are there.
      std::size_t len = std::min(utf8Length(static_cast<unsigned char>(t[b])), t.size() - b);
      chars.push_back({plain.size() + b, len, r});
      b += len;
    }
    plain += t;
  }
  res.runs = std::move(runs);
  const std::size_t n = chars.size();
  // Index n maps to the end of the string, so a slice may reach the last character.
  auto offset = [&](std::size_t i) { return i < n ? chars[i].byte : plain.size(); };
  auto slice = [&](std::size_t a, std::size_t b) {
    return std::string_view(plain).substr(offset(a), offset(b) - offset(a));
  };
  auto width = [&](std::size_t a, std::size_t b) { return a >= b ? 0.0f : measure(slice(a, b)); };
  auto isSpace = [&](std::size_t i) { return chars[i].len == 1 && (plain[chars[i].byte] == ' ' || plain[chars[i].byte] == '\t'); };
  auto isBreak = [&](std::size_t i) { return chars[i].len == 1 && plain[chars[i].byte] == '\n'; };

  // Adds the characters [a, b) as one line, without trailing spaces and with one span per run. A
  // span's x is the measured width of everything before it on the line, not a sum of span widths.
  auto emit = [&](std::size_t a, std::size_t b) {
    while (b > a && isSpace(b - 1)) --b;
    TextLine line;
    std::size_t s = a;
    while (s < b) {
      std::size_t e = s;
      while (e < b && chars[e].run == chars[s].run) ++e;
      line.spans.push_back({std::string(slice(s, e)), chars[s].run, width(a, s)});
      s = e;
    }
    line.width = width(a, b);
    res.width = std::max(res.width, line.width);
    res.lines.push_back(std::move(line));
  };

  std::size_t p0 = 0;
  while (true) {
    std::size_t p1 = p0;
    while (p1 < n && !isBreak(p1)) ++p1;
    std::size_t lineStart = p0, i = p0;
    // Characters from lineStart to i are known to fit. Each pass looks at the spaces up to j and
    // the word up to k.
    while (i < p1) {
      std::size_t j = i;
      while (j < p1 && isSpace(j)) ++j;
      std::size_t k = j;
      while (k < p1 && !isSpace(k)) ++k;
      if (wrapWidth <= 0 || width(lineStart, k) <= wrapWidth) {
        i = k;
      } else if (lineStart < i) {
        // At 10 pixels a character and a width of 50, "aaa bbb" would need 70: "aaa" is emitted
        // and the next line starts at j, past the space.
        emit(lineStart, i);
        lineStart = i = j;
      } else {
        // One word wider than the line: as many characters as fit, at least one.
        std::size_t m = lineStart + 1;
        while (m < k && width(lineStart, m + 1) <= wrapWidth) ++m;
        // With a width of 30, "abcdefg" becomes "abc", "def" and "g". Taking at least one
        // character keeps the loop moving even when none fits.
        emit(lineStart, m);
        lineStart = i = m;
      }
    }
    // Runs for an empty stretch too, so blank lines are kept, empty text yields one line, and a
    // final line feed adds an empty one.
    emit(lineStart, p1);
    if (p1 >= n) break;
    p0 = p1 + 1;
  }
  return res;
}

}  // namespace plat
