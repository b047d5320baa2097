#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Picture.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIGraphic.h"

namespace plat {

// Text drawn inside its rectangle: font size in canvas units, alignment, line
// feeds, wrapping at the rectangle's width, and <color=#RRGGBB> mark-up. The
// glyphs are rendered once into a picture at the canvas's pixel scale and
// drawn from there; it is rendered again only when the text, font, size,
// wrapping width or colour (apart from alpha) change, so fading costs nothing.
class Text : public UIGraphic {
 public:
  Text() { color = Color::black(); }

  std::string text;
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;        // false: lines run past the rectangle's width
  bool richText = true;    // false: mark-up is shown as written
  float lineSpacing = 1;   // factor of the font's line height
  std::filesystem::path fontFile;  // empty: the default Korean and Latin font

  void setText(std::string t) { text = std::move(t); }
  const std::string& getText() const { return text; }

  void submit(DrawList& out, const UIDrawContext& ctx) override;

  // The picture of the last rendering (none before the first or without a font).
  const Picture* rendered() const { return picture_.get(); }
  // How often the glyphs were rendered, for tests of the cache.
  int renderCount() const { return renders_; }
  // Lines of the last rendering.
  std::size_t lineCount() const { return lines_; }

 private:
  bool rebuild(int pixelSize, float wrapPixels, float boxPixels);
  std::shared_ptr<Picture> picture_;
  // What the picture was rendered from.
  std::string lastText_;
  int lastPixels_ = -1;
  float lastWrap_ = -1;
  Color lastRgb_{-1, -1, -1, -1};
  bool lastRich_ = true;
  float lastSpacing_ = -1;
  std::filesystem::path lastFont_;
  bool lastOk_ = false;
  int renders_ = 0;
  std::size_t lines_ = 0;
  float blockWidth_ = 0, blockHeight_ = 0;  // pixels
};

}  // namespace plat
