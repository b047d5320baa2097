#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace plat {

class Picture;
class SceneObject;

enum class BlendMode : std::uint8_t { Alpha, Additive, Multiply, Opaque };
// World: transform maps to world units, seen through each camera.
// Screen: transform maps to output pixels (origin bottom-left, y up), drawn
// over every camera (screen-space overlays).
enum class DrawSpace : std::uint8_t { World, Screen };

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;  // y counted from the picture's top row
  bool empty() const { return w <= 0 || h <= 0; }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h; }
  constexpr bool operator==(const Rect&) const = default;
};

// One textured (or solid) quad to draw this frame. The quad spans `size` in
// its local units with `pivot` (fractions from its bottom-left) at the local
// origin; `transform` takes local units to world units (or screen pixels).
struct DrawItem {
  const Picture* picture = nullptr;  // none: a solid quad of `color`
  PixelRect source{};                // empty: the whole picture
  Affine2 transform{};
  Vec2 size{1, 1};
  Vec2 pivot{0.5f, 0.5f};
  Color color{};  // tint, multiplied with the picture; alpha included
  bool flipX = false, flipY = false;
  BlendMode blend = BlendMode::Alpha;
  DrawSpace space = DrawSpace::World;
  int sortingLayer = 0;  // layer value (SortingLayers::value)
  int sortingOrder = 0;
  float depth = 0;       // world z; at equal layer and order farther (larger z) draws first
  int objectLayer = 0;   // the owner's SceneObject::layer, for camera culling masks
  // Optional clip rectangle in the item's output space (world units or screen pixels).
  bool clipped = false;
  Rect clip{};
};

// What of a textured item has pixels to draw: the quad in the item's local
// units and the rectangle of the picture's stored pixels (its texture) that
// fills it. For a cropped picture (Picture::content) both shrink to the part
// of the item's source that has pixels. False when no part has.
struct TextureQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  PixelRect texture{};
};
bool textureQuad(const DrawItem& item, TextureQuad& out);

// The frame's items. Items submitted by one renderable keep their submission
// order among equals. The owner object decides the sorting groups an item
// sorts in; the render system sets it while a renderable draws.
class DrawList {
 public:
  void submit(const DrawItem& item) { submit(item, currentOwner_); }
  // Items owned by no object sort outside every sorting group.
  void submit(const DrawItem& item, const SceneObject* owner);

  const SceneObject* currentOwner() const { return currentOwner_; }
  void setCurrentOwner(const SceneObject* owner) { currentOwner_ = owner; }

  struct Entry {
    DrawItem item;
    const SceneObject* owner;
  };
  const std::vector<Entry>& entries() const { return entries_; }
  void clear() { entries_.clear(); }
  void reserve(std::size_t n) { entries_.reserve(n); }
  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;
  const SceneObject* currentOwner_ = nullptr;
};

}  // namespace plat
