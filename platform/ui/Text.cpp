/*
 * Renders UI text into a picture and draws that picture on later frames. submit compares the
 * current text, pixel size, wrap width, colour, mark-up switch, spacing and font file with those
 * of the last rendering and calls rebuild when one differs. rebuild opens the font, splits the
 * text into runs, lays them out with a measuring callback and blends the spans into an RGBA
 * buffer. Sizes inside rebuild are pixels; submit divides by the pixel scale to return to canvas
 * units.
 */
#include "platform/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/UIRect.h"

namespace plat {

void Text::submit(DrawList& out, const UIDrawContext& ctx) {
  UIRect* r = rect();
  if (!r) return;
  const float ps = ctx.canvas->pixelScale();
  const Rect lr = r->localRect();
  const int px = std::max(1, roundToInt(fontSize * ps));
  // Whole pixels: a rectangle that grows by fractions (a viewport gliding to
  // a new ratio) must not render the glyphs again every frame.
  const float boxPx = std::floor(lr.w * ps);
  // Zero turns wrapping off in layoutText.
  const float wrapPx = wrap ? boxPx : 0;
  const Color rgb = color.withAlpha(1);
  if (text != lastText_ || px != lastPixels_ || wrapPx != lastWrap_ || !(rgb == lastRgb_) || richText != lastRich_ ||
      lineSpacing != lastSpacing_ || fontFile != lastFont_) {
    // The inputs are stored whether or not rebuild succeeds, so a font that cannot be opened is
    // not tried again each frame, only after an input changes.
    lastText_ = text;
    lastPixels_ = px;
    lastWrap_ = wrapPx;
    lastRgb_ = rgb;
    lastRich_ = richText;
    lastSpacing_ = lineSpacing;
    lastFont_ = fontFile;
    lastOk_ = rebuild(px, wrapPx, boxPx);
  }
  const float a = color.a * ctx.alpha;
  if (!lastOk_ || !picture_ || blockWidth_ <= 0 || a <= 0) return;

  DrawItem it = baseItem(ctx);
  // Pixels back to canvas units: a picture 300 pixels wide at scale 2 covers 150 units.
  const Vec2 sizeUnits{static_cast<float>(picture_->width()) / ps, static_cast<float>(picture_->height()) / ps};
  const float left = lr.x + (lr.w - sizeUnits.x) * horizontalFraction(alignment);
  const float bottom = lr.y + (lr.h - sizeUnits.y) * verticalFraction(alignment);
  it.transform = it.transform * Affine2::trs({left, bottom}, 0, {1, 1});
  it.size = sizeUnits;
  it.pivot = {0, 0};
  it.picture = picture_.get();
  // White, because the glyph colours are already in the pixels; only alpha is applied at draw
  // time.
  it.color = Color{1, 1, 1, a};
  out.submit(it);
}

bool Text::rebuild(int pixelSize, float wrapPixels, float boxPixels) {
  ++renders_;
  // Cleared before the early returns: picture_ may still hold the previous text, and a zero
  // blockWidth_ keeps submit from drawing it.
  blockWidth_ = blockHeight_ = 0;
  lines_ = 0;
  TTF_Font* font = fontFile.empty() ? Fonts::getDefault(pixelSize) : Fonts::get(fontFile, pixelSize);
  if (!font) return false;

  std::vector<TextRun> runs;
  if (richText) runs = parseColorMarkup(text);
  else runs.push_back(TextRun{text, false, {}});
  std::string scratch;
  // SDL2_ttf needs a terminated string, which a string_view does not promise, hence the copy into
  // scratch. A failed measurement counts as zero width.
  auto measure = [font, &scratch](std::string_view s) {
    scratch.assign(s);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, scratch.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
  };
  TextLayoutResult res = layoutText(std::move(runs), wrapPixels, measure);
  lines_ = res.lines.size();

  const float lineSkip = static_cast<float>(TTF_FontLineSkip(font)) * lineSpacing;
  const int fontHeight = TTF_FontHeight(font);
  // At least as wide as the box, so that lines can be aligned inside the picture; an overlong
  // unwrapped line makes it wider.
  const int w = ceilToInt(std::max(res.width, boxPixels));
  // layoutText returns at least one line, so size() - 1 cannot wrap round. Three lines with a skip
  // of 40 and a font height of 38 need 2 * 40 + 38 = 118 pixels.
  const int h = ceilToInt(lineSkip * static_cast<float>(res.lines.size() - 1)) + fontHeight;
  if (res.width <= 0 || w <= 0 || h <= 0) return true;  // nothing to show

  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
  const float hFrac = horizontalFraction(alignment);
  for (std::size_t l = 0; l < res.lines.size(); ++l) {
    const TextLine& line = res.lines[l];
    // Rounded from the line's index rather than added up, so fractions of lineSkip do not
    // accumulate.
    const int y0 = roundToInt(lineSkip * static_cast<float>(l));
    const float x0 = (static_cast<float>(w) - line.width) * hFrac;
    for (const auto& span : line.spans) {
      if (span.text.empty()) continue;
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, span.text.c_str(), SDL_Color{255, 255, 255, 255});
      if (!glyphs) continue;
      // RGBA32 is R, G, B, A in byte order on any platform, which makes byte 3 the glyph's
      // coverage below.
      SDL_Surface* conv = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(glyphs);
      if (!conv) continue;
      const TextRun& run = res.runs[span.run];
      const Color c = run.hasColor ? run.color : color.withAlpha(1);
      const auto cr = static_cast<std::uint8_t>(std::lround(clamp01(c.r) * 255));
      const auto cg = static_cast<std::uint8_t>(std::lround(clamp01(c.g) * 255));
      const auto cb = static_cast<std::uint8_t>(std::lround(clamp01(c.b) * 255));
      const int sx0 = roundToInt(x0 + span.x);
      SDL_LockSurface(conv);
      const auto* src = static_cast<const std::uint8_t*>(conv->pixels);
      for (int y = 0; y < conv->h; ++y) {
        const int dy = y0 + y;
        if (dy < 0 || dy >= h) continue;
        for (int x = 0; x < conv->w; ++x) {
          const int dx = sx0 + x;
          // Pixels outside the block are dropped; writing them would land in a neighbouring row or
          // outside rgba.
          if (dx < 0 || dx >= w) continue;
          const float ga = src[y * conv->pitch + x * 4 + 3] / 255.0f * clamp01(c.a);
          if (ga <= 0) continue;
          std::uint8_t* d = &rgba[(static_cast<std::size_t>(dy) * w + dx) * 4];
          // Straight-alpha "over": neighbouring spans may touch at their edges.
          const float da = d[3] / 255.0f;
          const float oa = ga + da * (1 - ga);
          // oa is above zero here because ga is. White at ga 0.5 over black at da 0.5 gives oa
          // 0.75 and a channel of 255 * 0.5 / 0.75 = 170.
          auto mix = [&](std::uint8_t s, std::uint8_t dst) {
            return static_cast<std::uint8_t>(std::lround((s * ga + dst * da * (1 - ga)) / oa));
          };
          d[0] = mix(cr, d[0]);
          d[1] = mix(cg, d[1]);
          d[2] = mix(cb, d[2]);
          d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
        }
      }
      SDL_UnlockSurface(conv);
      SDL_FreeSurface(conv);
    }
  }
  if (picture_) {
    // The Picture object is kept and only its pixels change, so a pointer from rendered() stays
    // valid.
    picture_->setPixels(w, h, std::move(rgba));
  } else {
    picture_ = std::make_shared<Picture>(w, h, std::move(rgba));
  }
  picture_->pivot = {0, 0};
  blockWidth_ = static_cast<float>(w);
  blockHeight_ = static_cast<float>(h);
  return true;
}

}  // namespace plat
