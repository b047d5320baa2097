#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/DrawList.h"

namespace plat {

class Camera;
class Renderable;
class RenderSurface;
class SpriteMask;
class Sprite;

// Draws the world at the end of every frame: gathers the items of every
// running renderable (and any submitted directly this frame), sorts them by
// sorting group, layer, order, depth and submission, and draws them through
// each camera into the surface; screen-space items go over all cameras.
// Outside every camera's viewport the surface is black (letterbox bars).
// Registered as the world's RenderSystem service while it lives.
class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  World& world() const { return world_; }
  // Null: frames are gathered but not drawn.
  void setSurface(RenderSurface* surface) { surface_ = surface; }
  RenderSurface* surface() const { return surface_; }
  // Off: frames are gathered (and laid out for the surface's size) but not
  // drawn. Headless runs draw only the frames they save, yet every frame must
  // see the same screen size.
  void setDrawing(bool on) { drawing_ = on; }
  bool drawing() const { return drawing_; }
  // Size used for screen mapping: the surface's output, or the fallback without one.
  Vec2 outputSize() const;
  void setFallbackOutputSize(Vec2 size) { fallbackSize_ = size; }

  // Items for this frame only, drawn at its end (fades, debug shapes).
  DrawList& frameItems() { return extra_; }

  Camera* mainCamera() const;
  const std::vector<Camera*>& cameras() const { return cameras_; }

  // Draws now into the surface (endOfFrame calls it).
  void render();
  bool autoRender = true;
  // Set (windows): a frame identical to the last drawn one is not drawn;
  // lastFrameSkipped() says so, and the window then presents nothing new.
  bool skipUnchanged = false;
  bool lastFrameSkipped() const { return skipped_; }
  void redrawNextFrame() { lastFrameHash_ = 0; }

  struct Stats {
    std::size_t items = 0;   // items gathered
    std::size_t drawn = 0;   // quads sent to the renderer (all cameras)
    std::size_t masked = 0;  // masked composites rebuilt
  };
  const Stats& lastStats() const { return stats_; }

  void endOfFrame(World&) override;
  void onSceneUnloaded(World&, SceneId) override;
  // Textures of file pictures beyond this many bytes are let go, least
  // recently drawn first (what a frame draws always stays): a software
  // renderer keeps them in memory, and the files give their pixels back.
  std::size_t textureBudgetBytes = std::size_t{32} << 20;
  // Returns freed heap pages to the system (scene changes).
  static void trimHeap();

  // Registration by the components themselves.
  void add(Renderable* r);
  void remove(Renderable* r);
  void add(Camera* c);
  void remove(Camera* c);
  void add(SpriteMask* m);
  void remove(SpriteMask* m);
  const std::vector<SpriteMask*>& masks() const { return masks_; }
  void noteMaskRebuild() { ++stats_.masked; }

 private:
  // Textures of file pictures not drawn for this many frames are let go.
  static constexpr std::uint64_t kTextureIdleFrames = 90;
  static constexpr double kDecodeBudgetMs = 8;
  // The heap gives pages back once this much picture memory went, at most this often.
  static constexpr std::size_t kTrimAfterBytes = std::size_t{16} << 20;
  static constexpr std::uint64_t kTrimEveryFrames = 30;
  std::size_t freedSinceTrim_ = 0;
  std::uint64_t lastTrimFrame_ = 0;
  bool sceneUnloaded_ = false;
  bool skipped_ = false;
  std::uint64_t lastFrameHash_ = 0;
  struct Level {
    int layer, order;
    float depth;
    std::uint32_t seq;
  };
  static constexpr int kMaxLevels = 6;
  struct Key {
    Level levels[kMaxLevels];
    std::uint8_t count = 0;
  };
  void gather();
  void buildKey(const DrawItem& item, const SceneObject* owner, std::uint32_t seq, Key& key);
  void drawItems(const std::vector<std::uint32_t>& order, DrawSpace space, const Camera* cam);
  void drawOne(const DrawItem& item, const Camera* cam, Rect pixelViewport);
  // Whether the item leaves a mark in the viewport; view and toOutput map it to SDL pixels.
  bool shows(const DrawItem& item, const Camera* cam, Rect pixelViewport, Affine2& view, Affine2& toOutput) const;

  World& world_;
  RenderSurface* surface_ = nullptr;
  bool drawing_ = true;
  Vec2 fallbackSize_{1280, 720};
  std::vector<Renderable*> renderables_;
  std::vector<Camera*> cameras_;
  std::vector<SpriteMask*> masks_;
  DrawList list_;
  DrawList extra_;
  std::vector<Key> keys_;
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> worldOrder_, screenOrder_;
  std::vector<Camera*> camScratch_;
  // Sorting groups met this frame: object id value -> sequence of first item.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> groupSeq_;
  Stats stats_;
};

}  // namespace plat
