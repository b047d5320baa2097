#pragma once
#include <memory>
#include <string_view>

#include "platform/render/Picture.h"
#include "platform/render/Renderable.h"
#include "platform/scene/Resources.h"

namespace plat {

enum class MaskInteraction : std::uint8_t { None, VisibleInsideMask, VisibleOutsideMask };

// Draws a picture at its object's transform: picture size = pixels ÷ pixels
// per unit, placed by the picture's pivot, tinted by `color` (alpha included),
// optionally flipped, optionally shown only inside (or outside) sprite masks.
class Sprite : public Renderable {
 public:
  Sprite() = default;
  explicit Sprite(Asset<Picture> picture) : picture_(std::move(picture)) {}

  const Asset<Picture>& picture() const { return picture_; }
  void setPicture(Asset<Picture> picture);
  // Loads by resource name; a missing or broken picture shows the placeholder.
  void setPicture(std::string_view resourceName);

  Color color{};
  bool flipX = false, flipY = false;
  MaskInteraction maskInteraction = MaskInteraction::None;
  // Part of the picture to show; empty: all of it.
  PixelRect source{};
  // The picture runs on past its edges (the column and row 8 pixels inside
  // each edge stretched outwards), so a background still covers wider
  // or taller screens than it was drawn for. Unmasked, unflipped sprites only.
  bool extendEdges = false;

  // The shown part of the picture in pixels (the source, or the whole picture).
  PixelRect textureRect() const;
  // The quad in the object's local units (before flips), empty without a picture.
  Rect localBounds() const;
  // Axis-aligned box around the drawn quad in world units.
  Rect worldBounds() const;

  void draw(DrawList& out) override;

 private:
  friend class RenderSystem;
  void drawExtendedEdges(DrawList& out, const DrawItem& main) const;
  Asset<Picture> picture_;
  // The masked version of the picture, rebuilt when the masks or poses change.
  struct MaskCache;
  std::shared_ptr<MaskCache> maskCache_;
};

}  // namespace plat
