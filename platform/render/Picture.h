#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace plat {

// A decoded picture: straight (not premultiplied) RGBA8 pixels, top row first,
// with the pixels-per-unit and pivot that place it in the world. Pictures are
// loaded by resource name (Resources::load<Picture>("Art/Lobby/bg")) or made
// from bytes or pixels (downloads, text, masked composites).
//
// Pictures know nothing of renderers: each render surface uploads a picture
// to a texture the first time it draws it and again whenever version() moves.
class Picture : public std::enable_shared_from_this<Picture> {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  Picture();
  Picture(int width, int height, std::vector<std::uint8_t> rgba);

  // Decodes PNG bytes (any format the decoder reads); throws std::runtime_error
  // on bad data and on pictures over 8192 pixels a side or 16M pixels.
  static std::shared_ptr<Picture> fromBytes(std::string_view bytes, std::string nameForErrors = {});
  // The magenta square shown for a missing or broken picture.
  static std::shared_ptr<Picture> placeholder();

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }
  // RGBA of pixel (x, y), y counted from the top row. Outside reads as transparent.
  Color pixel(int x, int y) const;
  std::uint8_t alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4 + 3];
  }

  float pixelsPerUnit = kDefaultPixelsPerUnit;
  // Point of the picture at its object's origin, in fractions from the bottom-left.
  Vec2 pivot{0.5f, 0.5f};
  bool isPlaceholder = false;

  // Size in world units at scale 1.
  Vec2 worldSize() const { return {width_ / pixelsPerUnit, height_ / pixelsPerUnit}; }

  // Replaces the pixels (the next draw re-uploads them).
  void setPixels(int width, int height, std::vector<std::uint8_t> rgba);
  std::vector<std::uint8_t>& editPixels() { return rgba_; }
  void markChanged() { ++version_; }

  // Unique for the life of the process; never reused.
  std::uint64_t id() const { return id_; }
  std::uint32_t version() const { return version_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> rgba_;
  std::uint64_t id_;
  std::uint32_t version_ = 1;
};

// Registers the "picture" kind with Resources: ".png" files, with an optional
// "<name>.picture.json" beside the file ({"pixelsPerUnit": 50, "pivot": [0.5, 0]}).
// Missing or broken files log one error line naming the resource and load as
// the magenta placeholder. Safe to call more than once.
void registerPictureKind();

}  // namespace plat
