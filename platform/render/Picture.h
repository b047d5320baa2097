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

  int width() const { return width_; }
  int height() const { return height_; }
  // The pixels, decoded first if they are not in memory (a picture of a file
  // drops them once a render surface holds them, see releasePixels).
  const std::vector<std::uint8_t>& pixels() const {
    if (!hasPixels_) ensurePixels();
    return rgba_;
  }
  // RGBA of pixel (x, y), y counted from the top row. Outside reads as transparent.
  Color pixel(int x, int y) const;
  std::uint8_t alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    if (!hasPixels_) ensurePixels();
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
  // Its pixels went to a texture and were let go (it has been drawn).
  bool heldByTexture() const { return heldByTexture_; }
  static void setDecodeAhead(bool on);

  // Unique for the life of the process; never reused.
  std::uint64_t id() const { return id_; }
  std::uint32_t version() const { return version_; }

 private:
  int width_ = 0, height_ = 0;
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
// "<name>.picture.json" beside the file ({"pixelsPerUnit": 50, "pivot": [0.5, 0]}).
// Missing or broken files log one error line naming the resource and load as
// the magenta placeholder. Safe to call more than once.
void registerPictureKind();

}  // namespace plat
