/*
 * Tests the text pipeline without fonts or a world. Colour mark-up is first split into runs, and
 * the layout then breaks those runs into lines of positioned spans, measuring with a function the
 * caller passes in. A fixed width per character makes each break point computable by hand. Each
 * span refers back to its run by index, which is how colour survives a line break.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/TextLayout.h"

using namespace plat;

namespace {

// Every character (code point) 10 pixels wide.
float fixedWidth(std::string_view s) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the six bytes of "안녕"
  // measure 20, not 60.
  float n = 0;
  for (unsigned char c : s)
    if ((c & 0xc0) != 0x80) n += 10;
  return n;
}

std::vector<std::string> lineTexts(const TextLayoutResult& r) {
  std::vector<std::string> out;
  // Joins the spans of a line, so the tables compare text regardless of how colour splits it.
  for (const auto& l : r.lines) {
    std::string s;
    for (const auto& sp : l.spans) s += sp.text;
    out.push_back(s);
  }
  return out;
}

const Color kRed{1, 0, 0, 1};

}  // namespace

TEST(ColorMarkup, RunsAndColoursTable) {
  struct Case {
    const char* text;
    std::vector<std::string> runs;
    std::vector<int> colored;  // 1 where the run has its own colour
  };
  // Tags nest, an unclosed tag colours up to the end, and a tag that cannot be read or a stray
  // closing tag stays in the text as written. Empty text gives no runs at all.
  const Case cases[] = {
      {"plain", {"plain"}, {0}},
      {"a<color=#FF0000>b</color>c", {"a", "b", "c"}, {0, 1, 0}},
      {"<color=red>x<color=#00FF00>y</color>z</color>", {"x", "y", "z"}, {1, 1, 1}},
      {"<color=#XYZ>bad</color>", {"<color=#XYZ>bad</color>"}, {0}},  // not mark-up: shown as written
      {"open <color=#0000FF>to the end", {"open ", "to the end"}, {0, 1}},
      {"stray </color> close", {"stray </color> close"}, {0}},
      {"<color=#00FF0080>half</color>", {"half"}, {1}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    auto runs = parseColorMarkup(c.text);
    // ASSERT rather than EXPECT, because the loop indexes both lists by the same count.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i]) << c.text;
      EXPECT_EQ(runs[i].hasColor, c.colored[i] == 1) << c.text;
    }
  }
  auto nested = parseColorMarkup("<color=red>x<color=#00FF00>y</color>z</color>");
  EXPECT_EQ(nested[0].color, kRed);
  EXPECT_EQ(nested[1].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(nested[2].color, kRed);  // back to the outer colour
  auto half = parseColorMarkup("<color=#00FF0080>half</color>");
  // The last two hex digits are the alpha: 80 is 128 of 255.
  EXPECT_NEAR(half[0].color.a, 128 / 255.0f, 1e-4f);
}

TEST(TextWrap, LinesTable) {
  struct Case {
    const char* text;
    float wrap;
    std::vector<std::string> lines;
  };
  // A line may fill the width exactly: "hello world" is 11 characters, or 110, and stays whole at
  // 110. At width 35 three characters take 30 and a fourth would reach 40, so the long word is cut
  // in threes. Empty text still yields one empty line.
  const Case cases[] = {
      {"hello world foo", 110, {"hello world", "foo"}},
      {"hello world foo", 0, {"hello world foo"}},  // no wrapping
      {"one\ntwo", 0, {"one", "two"}},
      {"a\n\nb", 100, {"a", "", "b"}},
      {"abcdefghij", 35, {"abc", "def", "ghi", "j"}},  // a word longer than the line
      {"ab   cd", 30, {"ab", "cd"}},                   // spaces at the break are dropped
      {"안녕 하세요 친구들", 60, {"안녕 하세요", "친구들"}},
      {"", 100, {""}},
  };
  for (const Case& c : cases) {
    auto r = layoutText(parseColorMarkup(c.text), c.wrap, fixedWidth);
    EXPECT_EQ(lineTexts(r), c.lines) << c.text << " @ " << c.wrap;
  }
}

TEST(TextWrap, ColouredSpansKeepTheirColourAcrossLines) {
  // "go red" takes 60 and adding " fox" would make 100, over the limit of 70, so the break falls
  // inside the red run.
  auto r = layoutText(parseColorMarkup("go <color=red>red fox</color> now"), 70, fixedWidth);
  ASSERT_EQ(lineTexts(r), (std::vector<std::string>{"go red", "fox now"}));
  ASSERT_EQ(r.lines[0].spans.size(), 2u);
  EXPECT_EQ(r.lines[0].spans[1].text, "red");
  EXPECT_TRUE(r.runs[r.lines[0].spans[1].run].hasColor);
  // "go " is three characters, so the red span starts at 30.
  EXPECT_FLOAT_EQ(r.lines[0].spans[1].x, 30);
  EXPECT_EQ(r.lines[1].spans[0].text, "fox");
  EXPECT_TRUE(r.runs[r.lines[1].spans[0].run].hasColor);
  EXPECT_FALSE(r.runs[r.lines[1].spans[1].run].hasColor);
  // The width is that of the widest line, "fox now", at 7 * 10.
  EXPECT_FLOAT_EQ(r.width, 70);
}

TEST(TextAlignment, FractionsOfTheNineAnchors) {
  EXPECT_EQ(horizontalFraction(TextAnchor::UpperLeft), 0);
  EXPECT_EQ(horizontalFraction(TextAnchor::MiddleCenter), 0.5f);
  EXPECT_EQ(horizontalFraction(TextAnchor::LowerRight), 1);
  // Vertical fractions grow upwards, so the upper anchors give 1 and the lower ones 0.
  EXPECT_EQ(verticalFraction(TextAnchor::UpperCenter), 1);
  EXPECT_EQ(verticalFraction(TextAnchor::MiddleRight), 0.5f);
  EXPECT_EQ(verticalFraction(TextAnchor::LowerLeft), 0);
}
