#pragma once
#include <filesystem>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace plat {

// Fonts for UI text, opened through SDL2_ttf and kept per file and pixel size.
// The default font is found at run time: the file named by BRAMBLE_FONT, else
// through fontconfig the face for Korean (a Nanum family first, any face that
// has Hangul after), which carries Latin too; without one, the face for
// Latin text, with one error line (kMissingKoreanLine). With no face at all,
// one error line (kMissingFontLine) and texts are not drawn.
class Fonts {
 public:
  // Empty when no usable font exists.
  static const std::filesystem::path& defaultFont();
  // The font at a pixel size; null (logged once per file) when it cannot be opened.
  static TTF_Font* get(const std::filesystem::path& file, int pixelSize);
  static TTF_Font* getDefault(int pixelSize);

  // Replaces the default font (an empty path means "none": tests of the missing case).
  static void setDefaultFont(std::filesystem::path file);
  // Closes every font and forgets the default and the logged failures.
  static void resetForTests();

  static constexpr const char* kMissingFontLine =
      "UI text: no font found (install fonts-nanum or set BRAMBLE_FONT); texts are not drawn";
  static constexpr const char* kMissingKoreanLine =
      "UI text: no font with Korean glyphs found (install fonts-nanum); Korean text cannot be drawn";
};

}  // namespace plat
