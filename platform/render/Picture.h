#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace plat {

struct PictureDecodeJob;

// A decoded picture: straight (not premultiplied) RGBA8 pixels, top row first,
// with the pixels-per-unit and pivot that place it in the world. Pictures are
// loaded by resource name (Resources::load<Picture>("Art/Lobby/bg")) or made
// from bytes or pixels (downloads, text, masked composites).
//
// Pictures know nothing of renderers: each render surface uploads a picture
// to a texture the first time it draws it and again whenever version() moves.
//
// A picture cropped by the content build keeps only the box of what it shows
// (content()); everything else about it (its size, pivot, hit tests, source
// rectangles) is in the whole picture's pixels, so it places and draws as
// the whole picture would.
class Picture : public std::enable_shared_from_this<Picture> {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  Picture();
  Picture(int width, int height, std::vector<std::uint8_t> rgba);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Decodes PNG bytes (any format the decoder reads); throws std::runtime_error
  // on bad data and on pictures over 8192 pixels a side or 16M pixels.
  static std::shared_ptr<Picture> fromBytes(std::string_view bytes, std::string nameForErrors = {});
  // A picture of a file: its size is read now, its pixels when first needed
  // (or ahead, see decodeAhead). Throws like fromBytes on a file that is not
  // a picture or is too large.
  static std::shared_ptr<Picture> fromFile(const std::filesystem::path& path, std::string nameForErrors = {});
  // The magenta square shown for a missing or broken picture.
  static std::shared_ptr<Picture> placeholder();

  // The whole picture's size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  // The stored pixels (content().w x content().h, top row first), decoded
  // first if they are not in memory (a picture of a file drops them once a
  // render surface holds them, see releasePixels).
  const std::vector<std::uint8_t>& pixels() const {
    if (!hasPixels_) ensurePixels();
    return rgba_;
  }
  // Where the stored pixels lie in the whole picture (all of it unless cropped).
  struct Content {
    int x = 0, y = 0, w = 0, h = 0;  // y counted from the top row
  };
  Content content() const { return {contentX_, contentY_, storedW_, storedH_}; }
  bool cropped() const { return storedW_ != width_ || storedH_ != height_; }
  // RGBA of pixel (x, y) of the whole picture, y counted from the top row.
  // Outside the stored pixels reads as transparent.
  Color pixel(int x, int y) const;
  const std::uint8_t* texel(int x, int y) const {
    x -= contentX_, y -= contentY_;
    if (x < 0 || y < 0 || x >= storedW_ || y >= storedH_) return kClear;
    if (!hasPixels_) ensurePixels();
    return &rgba_[(static_cast<std::size_t>(y) * storedW_ + x) * 4];
  }
  std::uint8_t alphaAt(int x, int y) const { return texel(x, y)[3]; }

  float pixelsPerUnit = kDefaultPixelsPerUnit;
  // Point of the picture at its object's origin, in fractions from the bottom-left.
  Vec2 pivot{0.5f, 0.5f};
  bool isPlaceholder = false;

  // Size in world units at scale 1.
  Vec2 worldSize() const { return {width_ / pixelsPerUnit, height_ / pixelsPerUnit}; }

  // Replaces the pixels (the next draw re-uploads them); the picture is whole.
  void setPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // Makes the stored pixels the part at (x, y) of a whole picture of
  // width x height; throws std::invalid_argument when they do not fit in it.
  void placeIn(int width, int height, int x, int y);
  std::vector<std::uint8_t>& editPixels();
  void markChanged() { ++version_; }

  // --- pixels of a file picture
  bool hasPixels() const { return hasPixels_; }
  // Decodes now (waiting for a decode already under way).
  void ensurePixels() const;
  // Queues the decode on the decoding threads; no-op when the pixels are
  // there, or while decoding ahead is off (headless runs that never draw).
  void decodeAhead() const;
  // Frees the pixels of a picture that can read them again from its file and
  // is not kept (keepPixels); returns whether it did. Render surfaces call it
  // after upload, so a drawn picture is held once, as its texture.
  bool releasePixels() const;
  // Pixels stay in memory (masks read them every frame).
  void keepPixels() const { keepPixels_ = true; }
  // A render surface let go of the texture it made from these pixels.
  void textureDropped() const { heldByTexture_ = false; }
  bool fromFileSource() const { return !source_.empty(); }
  // Being decoded on the decoding threads (asked for ahead, not done yet).
  bool decoding() const;
  // Its pixels went to a texture and were let go (it has been drawn).
  bool heldByTexture() const { return heldByTexture_; }
  static void setDecodeAhead(bool on);

  // Unique for the life of the process; never reused.
  std::uint64_t id() const { return id_; }
  std::uint32_t version() const { return version_; }

 private:
  static constexpr std::uint8_t kClear[4] = {0, 0, 0, 0};
  int width_ = 0, height_ = 0;
  int storedW_ = 0, storedH_ = 0, contentX_ = 0, contentY_ = 0;
  mutable std::vector<std::uint8_t> rgba_;
  mutable bool hasPixels_ = true;
  mutable bool keepPixels_ = false;
  mutable bool heldByTexture_ = false;  // released after an upload
  std::string source_;  // file the pixels can be read from again
  std::string name_;
  mutable std::shared_ptr<PictureDecodeJob> job_;
  std::uint64_t id_;
  mutable std::uint32_t version_ = 1;
};

// Registers the "picture" kind with Resources: ".png" files, with an optional
// "<name>.picture.json" beside the file ({"pixelsPerUnit": 50, "pivot": [0.5, 0]};
// a cropped picture adds the whole picture's size and where its pixels go:
// "canvas": [w, h], "offset": [x, y] from the top-left).
// Missing or broken files log one error line naming the resource and load as
// the magenta placeholder. Safe to call more than once.
void registerPictureKind();

}  // namespace plat
