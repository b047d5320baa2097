/*
 * Keeps one SDL texture per picture, keyed by picture id, and reads finished frames back.
 * textureFor() uploads on demand and then lets the picture free its pixels; purgeTextures() and
 * trimTextures() later drop textures whose pixels a file can supply again. textureBytes_ must
 * follow each texture created or destroyed, since trimming is steered by it. Textures belong to
 * the renderer that made them, so they are released before that renderer is replaced or destroyed.
 * OffscreenSurface supplies a software renderer that draws into a memory surface.
 */
#include "platform/render/RenderSurface.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/render/Picture.h"

namespace plat {

RenderSurface::~RenderSurface() { releaseTextures(); }

// Textures of the previous renderer go first, as the new one cannot use them. The previous
// renderer itself is not destroyed here; that is left to the subclass.
void RenderSurface::adopt(SDL_Renderer* renderer) {
  releaseTextures();
  renderer_ = renderer;
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void RenderSurface::releaseTextures() {
  for (auto& [id, e] : textures_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  textures_.clear();
  textureBytes_ = 0;
}

// Returns the entry after the erased one, so purgeTextures() can go on iterating.
std::unordered_map<std::uint64_t, RenderSurface::TextureEntry>::iterator RenderSurface::drop(
    std::unordered_map<std::uint64_t, TextureEntry>::iterator it) {
  if (it->second.texture) {
    SDL_DestroyTexture(it->second.texture);
    textureBytes_ -= it->second.bytes();
  }
  return textures_.erase(it);
}

Vec2 RenderSurface::outputSize() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

SDL_Texture* RenderSurface::textureFor(const Picture& picture) {
  if (!renderer_ || picture.width() <= 0 || picture.height() <= 0) return nullptr;
  auto it = textures_.find(picture.id());
  // Any version change leads to a fresh upload, into the same texture if the size still fits.
  if (it != textures_.end() && it->second.version == picture.version()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  if (it == textures_.end()) it = textures_.emplace(picture.id(), TextureEntry{}).first;
  TextureEntry& e = it->second;
  e.lastUsed = frame_;
  // An SDL texture cannot change size, so a new one is needed. The bytes are subtracted while the
  // entry still holds the old width and height.
  if (e.texture && (e.width != picture.width() || e.height != picture.height())) {
    SDL_DestroyTexture(e.texture);
    textureBytes_ -= e.bytes();
    e.texture = nullptr;
  }
  if (!e.texture) {
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture.width(),
                                  picture.height());
    if (!e.texture) {
      if (!refusedLogged_) Log::error(std::string("cannot create a texture: ") + SDL_GetError());
      refusedLogged_ = true;
      textures_.erase(it);
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    e.width = picture.width();
    e.height = picture.height();
    textureBytes_ += e.bytes();
  }
  // pixels() may decode the file on this thread if the picture was not decoded ahead. RGBA32 means
  // the bytes R, G, B, A in memory order on any machine, so a row is width * 4 bytes.
  SDL_UpdateTexture(e.texture, nullptr, picture.pixels().data(), picture.width() * 4);
  e.version = picture.version();
  // This does not keep the picture alive; once its last owner lets go, the next purge finds the
  // pointer expired and drops the texture.
  e.picture = picture.weak_from_this();
  // Held once: the texture from now on; the file gives the pixels back if asked.
  picture.releasePixels();
  return e.texture;
}

bool RenderSurface::hasTexture(const Picture& picture) const {
  auto it = textures_.find(picture.id());
  return it != textures_.end() && it->second.texture && it->second.version == picture.version();
}

std::size_t RenderSurface::purgeTextures(std::uint64_t idleFrames) {
  const std::size_t before = textureBytes_;
  for (auto it = textures_.begin(); it != textures_.end();) {
    bool gone = it->second.picture.expired();
    if (!gone && idleFrames > 0 && frame_ - it->second.lastUsed > idleFrames) {
      // Not drawn for a while (a stage left behind, an ending that played):
      // the file can give the pixels back if the picture shows again.
      auto pic = it->second.picture.lock();
      // Pictures made in memory, or still holding their pixels, keep their texture however long
      // they are idle. The picture is told before the texture goes, so heldByTexture() stays true
      // to fact.
      if (pic && pic->fromFileSource() && !pic->hasPixels()) {
        pic->textureDropped();
        gone = true;
      }
    }
    it = gone ? drop(it) : std::next(it);
  }
  return before - textureBytes_;
}

// Can end above the budget if what remains was drawn this frame or has no file behind it. With
// three 40 MB textures that qualify and a budget of 100 MB, only the oldest goes, leaving 80 MB.
std::size_t RenderSurface::trimTextures(std::size_t budgetBytes) {
  if (textureBytes_ <= budgetBytes) return 0;
  const std::size_t before = textureBytes_;
  // Candidates are collected first because drop() erases from the map being walked.
  trimScratch_.clear();
  for (const auto& [id, e] : textures_) {
    if (e.lastUsed == frame_) continue;
    auto pic = e.picture.lock();
    // Only what the file gives back; a picture made in memory has no other copy.
    if (pic && pic->fromFileSource() && !pic->hasPixels()) trimScratch_.emplace_back(e.lastUsed, id);
  }
  // Pairs sort by last drawn frame, then by id, so ties do not depend on the hash map's order.
  std::sort(trimScratch_.begin(), trimScratch_.end());
  for (const auto& [lastUsed, id] : trimScratch_) {
    if (textureBytes_ <= budgetBytes) break;
    auto it = textures_.find(id);
    if (auto pic = it->second.picture.lock()) pic->textureDropped();
    drop(it);
  }
  return before - textureBytes_;
}

bool RenderSurface::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) const {
  if (!renderer_) return false;
  Vec2 size = outputSize();
  width = static_cast<int>(size.x);
  height = static_cast<int>(size.y);
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  // A zero-sized output gives an empty buffer and counts as a failure.
  if (width <= 0 || height <= 0) return false;
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

Color RenderSurface::probe(int x, int y) const {
  if (!renderer_) return Color::clear();
  SDL_Rect r{x, y, 1, 1};
  std::uint8_t p[4] = {0, 0, 0, 0};
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, p, 4) != 0) return Color::clear();
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool RenderSurface::savePng(const std::filesystem::path& path) const {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  if (!readPixels(w, h, px)) {
    Log::error("screenshot " + path.string() + ": cannot read the frame");
    return false;
  }
  // Frames are opaque; the surface's alpha channel carries nothing meaningful.
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  // A folder that cannot be created is not reported here; the write below then fails and logs.
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (!stbi_write_png(path.string().c_str(), w, h, 4, px.data(), w * 4)) {
    Log::error("screenshot " + path.string() + ": cannot write the file");
    return false;
  }
  return true;
}

// --- off-screen

OffscreenSurface::OffscreenSurface(int width, int height) { create(width, height); }

// The order matters: textures belong to the renderer, and the renderer draws into the surface. The
// base destructor then finds the texture map empty.
OffscreenSurface::~OffscreenSurface() {
  releaseTextures();
  if (renderer()) SDL_DestroyRenderer(renderer());
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenSurface::create(int width, int height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("off-screen surface needs a positive size");
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) throw std::runtime_error(std::string("cannot create an off-screen surface: ") + SDL_GetError());
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
  if (!r) throw std::runtime_error(std::string("cannot create the software renderer: ") + SDL_GetError());
  adopt(r);
}

void OffscreenSurface::resize(int width, int height) {
  releaseTextures();
  if (renderer()) SDL_DestroyRenderer(renderer());
  // Clears the stored pointer before create(), which may throw; the destructor would otherwise
  // destroy the old renderer a second time.
  adopt(nullptr);
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  create(width, height);
}

bool initVideo() {
  // Returns early when video is already up, so SDL's count of subsystem users does not grow with
  // each call.
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace plat
