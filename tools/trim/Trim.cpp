/*
 * Finds the box of pixels with non-zero alpha, widens it by the margin, then either copies the
 * source file unchanged or encodes the cropped pixels as a new PNG with a JSON file beside it.
 * During encoding, stb's writer calls back twice: into deflateBest to compress the filtered rows,
 * then into appendBytes to collect the finished PNG in a string. Each output goes to a ".tmp"
 * sibling first and is renamed into place.
 */
#include "tools/trim/Trim.h"

#include <stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// stb's writer does the PNG filtering; zlib at its best level does the deflate.
unsigned char* deflateBest(unsigned char* data, int length, int* outLength, int /*quality*/) {
  uLongf size = compressBound(static_cast<uLong>(length));
  // Must come from malloc, since stb's writer releases the returned buffer with free.
  auto* buffer = static_cast<unsigned char*>(std::malloc(size));
  if (!buffer) return nullptr;
  if (compress2(buffer, &size, data, static_cast<uLong>(length), Z_BEST_COMPRESSION) != Z_OK) {
    std::free(buffer);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return buffer;
}
}  // namespace

// Has to precede the include below, which picks its compressor while the implementation is
// compiled.
#define STBIW_ZLIB_COMPRESS deflateBest
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace bramble_trim {

namespace fs = std::filesystem;

namespace {
void writeAtomically(const fs::path& path, const std::string& bytes) {
  fs::path tmp = path;
  tmp += ".tmp";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, path);
}

void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
}  // namespace

Placement cropPicture(const fs::path& whole, const fs::path& out) {
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels puts alpha at byte 3 of each pixel, whatever the file holds.
  std::unique_ptr<stbi_uc, void (*)(void*)> px(stbi_load(whole.string().c_str(), &w, &h, &n, 4), stbi_image_free);
  if (!px) throw std::runtime_error("cannot read the picture " + whole.string());
  const stbi_uc* p = px.get();
  // Starts inside out, so the first visible pixel sets all four edges and x1 stays -1 if there is
  // none.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (p[(static_cast<std::size_t>(y) * w + x) * 4 + 3] != 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) x0 = y0 = x1 = y1 = 0;  // shows nothing: one transparent pixel stays
  Placement at;
  at.canvasW = w;
  at.canvasH = h;
  at.x = std::max(0, x0 - kMargin);
  at.y = std::max(0, y0 - kMargin);
  // x1 is inclusive, hence the + 1: visible columns 10 to 19 of 100 give x = 8 and w = 22 - 8 =
  // 14.
  at.w = std::min(w, x1 + 1 + kMargin) - at.x;
  at.h = std::min(h, y1 + 1 + kMargin) - at.y;

  fs::path meta = out;
  meta.replace_extension(".picture.json");
  std::error_code ec;
  if (!at.cropped()) {
    fs::remove(meta, ec);
    fs::path tmp = out;
    tmp += ".tmp";
    fs::copy_file(whole, tmp, fs::copy_options::overwrite_existing);
    fs::rename(tmp, out);
    return at;
  }
  std::vector<stbi_uc> kept(static_cast<std::size_t>(at.w) * at.h * 4);
  for (int y = 0; y < at.h; ++y)
    std::memcpy(&kept[static_cast<std::size_t>(y) * at.w * 4], p + (static_cast<std::size_t>(at.y + y) * w + at.x) * 4,
                static_cast<std::size_t>(at.w) * 4);
  std::string png;
  if (!stbi_write_png_to_func(appendBytes, &png, at.w, at.h, 4, kept.data(), at.w * 4))
    throw std::runtime_error("cannot encode " + out.string());
  writeAtomically(out, png);
  writeAtomically(meta, "{\"canvas\": [" + std::to_string(w) + ", " + std::to_string(h) + "], \"offset\": [" +
                            std::to_string(at.x) + ", " + std::to_string(at.y) + "]}\n");
  return at;
}

}  // namespace bramble_trim
