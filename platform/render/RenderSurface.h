#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace plat {

class Picture;

// Something the render system draws into: a window or an off-screen surface.
// Owns the SDL renderer and the textures uploaded from pictures.
class RenderSurface {
 public:
  RenderSurface() = default;
  RenderSurface(const RenderSurface&) = delete;
  RenderSurface& operator=(const RenderSurface&) = delete;
  virtual ~RenderSurface();

  SDL_Renderer* renderer() const { return renderer_; }
  // Drawable size in pixels (the renderer's output size; high-DPI aware).
  virtual Vec2 outputSize() const;
  // Shows the frame (windows); off-screen surfaces keep it for reading.
  virtual void present() {}
  virtual bool isWindow() const { return false; }

  // The texture for a picture, uploaded on first use and when its version
  // changed. Null when the renderer refuses (logged once).
  SDL_Texture* textureFor(const Picture& picture);
  // Whether the picture's texture is uploaded and current.
  bool hasTexture(const Picture& picture) const;
  // Drops textures of pictures that no longer exist, and of pictures that can
  // read their pixels again from a file and were not drawn in the last
  // idleFrames frames (0: keep those).
  // Returns the bytes let go.
  std::size_t purgeTextures(std::uint64_t idleFrames = 0);
  // Drops the least recently drawn textures of file pictures (never one drawn
  // this frame) until their pixels take at most budgetBytes. Returns the bytes let go.
  std::size_t trimTextures(std::size_t budgetBytes);
  // Counts frames for purgeTextures; the render system calls it once per drawn frame.
  void beginFrame() { ++frame_; }
  std::size_t textureCount() const { return textures_.size(); }
  // Pixel bytes of the uploaded textures (what a software renderer keeps in memory).
  std::size_t textureBytes() const { return textureBytes_; }

  // The last drawn frame as RGBA8, top row first.
  bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) const;
  // RGBA of one output pixel, (x, y) from the top-left.
  Color probe(int x, int y) const;
  // Writes the last drawn frame as PNG (folders created); false and an error line on failure.
  bool savePng(const std::filesystem::path& path) const;

 protected:
  // Subclasses create the renderer, then call this.
  void adopt(SDL_Renderer* renderer);
  void releaseTextures();

 private:
  struct TextureEntry {
    std::weak_ptr<const Picture> picture;
    SDL_Texture* texture = nullptr;
    std::uint32_t version = 0;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
    std::size_t bytes() const { return static_cast<std::size_t>(width) * height * 4; }
  };
  // Destroys the entry's texture and forgets it.
  std::unordered_map<std::uint64_t, TextureEntry>::iterator drop(std::unordered_map<std::uint64_t, TextureEntry>::iterator it);
  std::uint64_t frame_ = 0;
  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<std::uint64_t, TextureEntry> textures_;
  std::size_t textureBytes_ = 0;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> trimScratch_;  // (last drawn, id)
  bool refusedLogged_ = false;
};

// Draws into memory with SDL's software renderer; needs no display.
class OffscreenSurface : public RenderSurface {
 public:
  OffscreenSurface(int width, int height);
  ~OffscreenSurface() override;
  void resize(int width, int height);

 private:
  void create(int width, int height);
  SDL_Surface* surface_ = nullptr;
};

// Returns whether SDL's video subsystem is (or could be brought) up.
bool initVideo();

}  // namespace plat
