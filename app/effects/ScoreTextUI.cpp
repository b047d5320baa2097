#include "app/effects/ScoreTextUI.h"

#include <cstdlib>
#include <vector>

#include "platform/ui/Text.h"

namespace Nuvra::Module::Core {

std::string ScoreTextUI::FormatNumber(int value, const std::string& pattern) {
  const long long wide = value;
  // Zero has no significant digit: only '0' placeholders write it.
  const std::string digits = wide == 0 ? std::string() : std::to_string(wide < 0 ? -wide : wide);
  const std::string sign = wide < 0 ? "-" : "";
  if (pattern.empty()) return std::to_string(wide);

  // Pattern pieces: placeholders ('0', '#') and literal characters (escapes resolved).
  struct Piece {
    char placeholder;  // 0 for a literal
    std::string literal;
  };
  std::vector<Piece> pieces;
  int placeholders = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      pieces.push_back(Piece{0, std::string(1, pattern[++i])});
    } else if (c == '0' || c == '#') {
      pieces.push_back(Piece{c, {}});
      ++placeholders;
    } else {
      pieces.push_back(Piece{0, std::string(1, c)});
    }
  }
  if (placeholders == 0) return pattern;

  // Fill placeholders from the right with the number's digits.
  std::string out;
  int next = static_cast<int>(digits.size()) - 1;
  int seen = 0;
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    if (!it->placeholder) {
      out.insert(0, it->literal);
      continue;
    }
    ++seen;
    std::string here;
    if (next >= 0) here = digits[static_cast<std::size_t>(next--)];
    else if (it->placeholder == '0') here = "0";
    // Digits the pattern has no room for go in front of the leftmost placeholder.
    if (seen == placeholders && next >= 0) here.insert(0, digits.substr(0, static_cast<std::size_t>(next + 1)));
    out.insert(0, here);
  }
  return sign + out;
}

void ScoreTextUI::SetScore(int value) {
  score = value;
  Refresh();
}

void ScoreTextUI::SetFormat(const std::string& numberFormat, const std::string& prefix) {
  format = numberFormat;
  prefixFormat = prefix;
  Refresh();
}

void ScoreTextUI::Refresh() {
  if (scoreText) scoreText->setText(prefixFormat + FormatNumber(score, format));
}

}  // namespace Nuvra::Module::Core
