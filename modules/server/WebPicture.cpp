/*
 * Turns downloaded bytes into RGBA pictures and makes sprites from them. The size is measured
 * first and held against the limit, then PNG data goes to SDL_image and everything else to
 * stb_image. Both paths compare the decoded size with the measured one before handing over the
 * pixels as tightly packed rows. A failure returns null and, if the caller gave a place for it, a
 * reason.
 */
#include "modules/server/WebPicture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stb_image.h>

#include <cstring>
#include <vector>

namespace Nuvra::Module::Server {

Texture DecodePicture(std::string_view bytes, int maxSide, std::string* error) {
  auto fail = [&](std::string why) -> Texture {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // The decoders take the length as an int, so a longer input is refused before the casts below.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return fail("not a picture");
  long long w = 0, h = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  // The 24 bytes are the signature (8), the chunk length (4), "IHDR" (4), the width (4) and the
  // height (4), so the reads at 16 and 20 stay inside the data.
  const bool png = bytes.size() >= 24 && bytes.compare(0, 8, std::string_view("\x89PNG\r\n\x1a\n", 8)) == 0 &&
                   bytes.compare(12, 4, "IHDR") == 0;
  if (png) {
    // Read straight from the header: the decoder's own probe refuses huge sizes without saying so.
    auto be = [data](std::size_t at) {
      // Widened before the shift, so a top byte of 0x80 or more stays positive and is caught by
      // the limit. Bytes 00 00 02 D0 give 2 * 256 + 208 = 720.
      return (static_cast<long long>(data[at]) << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3];
    };
    w = be(16);
    h = be(20);
  } else {
    int iw = 0, ih = 0, n = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(bytes.size()), &iw, &ih, &n)) return fail("not a picture");
    w = iw;
    h = ih;
  }
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
    return fail("picture of " + std::to_string(w) + " x " + std::to_string(h) + " exceeds " +
                std::to_string(maxSide) + " pixels a side");
  if (!png) {
    // Decoded by the reader that measured it: another decoder may size its
    // buffer from other fields (a GIF frame larger than its screen) and allocate gigabytes.
    int dw = 0, dh = 0, n = 0;
    // The final 4 forces four channels whatever the file holds, which the copy below relies on.
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(bytes.size()), &dw, &dh, &n, 4);
    if (!decoded) return fail(std::string("not a picture (") + stbi_failure_reason() + ")");
    // The limit was applied to the measured size, so pixels of another size are refused.
    if (dw != w || dh != h) {
      stbi_image_free(decoded);
      return fail("picture size differs from its header");
    }
    std::vector<std::uint8_t> px(decoded, decoded + static_cast<std::size_t>(dw) * dh * 4);
    stbi_image_free(decoded);
    return std::make_shared<plat::Picture>(dw, dh, std::move(px));
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes IMG_Load_RW close rw, on failure too.
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!loaded) return fail(std::string("not a picture (") + IMG_GetError() + ")");
  // RGBA32 means the bytes lie in the order R, G, B, A on any processor, as stb_image delivers
  // them.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return fail(std::string("picture conversion failed (") + SDL_GetError() + ")");
  if (rgba->w != w || rgba->h != h) {
    SDL_FreeSurface(rgba);
    return fail("picture size differs from its header");
  }
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may be larger than width * 4, while the picture
  // has no padding.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&px[static_cast<std::size_t>(y) * rgba->w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  const int pw = rgba->w, ph = rgba->h;
  SDL_FreeSurface(rgba);
  return std::make_shared<plat::Picture>(pw, ph, std::move(px));
}

// Builds a separate picture, so the pivot and scale set here do not touch a texture that others
// share. A texture of 720 x 440 becomes 7.2 x 4.4 world units.
Texture MakeSprite(const Texture& texture) {
  if (!texture) return nullptr;
  auto sprite = std::make_shared<plat::Picture>(texture->width(), texture->height(), texture->pixels());
  sprite->pivot = {0.5f, 0.5f};
  sprite->pixelsPerUnit = 100.0f;
  return sprite;
}

}  // namespace Nuvra::Module::Server
