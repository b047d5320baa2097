#pragma once
#include <string>

#include "platform/core/Component.h"

namespace plat {
class Text;
}

namespace Nuvra::Module::Core {

// A text showing prefixFormat followed by a number written with format.
class ScoreTextUI : public plat::Component {
 public:
  std::string prefixFormat;
  std::string format;
  plat::Ref<plat::Text> scoreText;
  int score = 0;

  void SetScore(int value);
  void SetFormat(const std::string& numberFormat, const std::string& prefix);

  // A number pattern: "0" is a digit padded with zeros, "#" a digit shown only
  // when the number has it, a backslash takes the next character literally,
  // anything else is copied. Digits beyond the pattern are written in full in
  // front of it; an empty pattern writes the plain number.
  static std::string FormatNumber(int value, const std::string& pattern);

 protected:
  void onStart() override { Refresh(); }

 private:
  void Refresh();
};

}  // namespace Nuvra::Module::Core
