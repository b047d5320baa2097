#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace plat {

class World;

// Orthographic camera looking down the z axis from its object's position.
// Screen points are output pixels with the origin at the bottom-left, y up;
// viewport points are fractions of the camera's viewport (0..1).
class Camera : public Component {
 public:
  enum class Clear : std::uint8_t { SolidColor, Nothing };

  float orthographicSize = 5;     // half the view height in world units
  Rect viewport{0, 0, 1, 1};      // normalised screen rectangle (x, y from bottom-left)
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  Clear clear = Clear::SolidColor;
  float depth = 0;                // cameras draw in rising depth
  std::uint32_t cullingMask = ~0u;  // bit n: objects with layer n are seen

  // The camera tagged "MainCamera", else the enabled camera with the lowest depth; none without one.
  static Camera* main(World& world);
  static Camera* main();

  // Viewport in output pixels (bottom-left origin).
  Rect pixelRect() const;
  Rect pixelRect(Vec2 outputSize) const;
  float aspect() const;
  // Half extents of the view in world units.
  Vec2 halfExtents() const;
  // World rectangle the camera shows.
  Rect worldRect() const;

  Vec2 worldToScreen(Vec3 world) const;
  Vec3 screenToWorld(Vec2 screen) const;  // z of the result = camera's z + 10 (a plane in front)
  Vec2 worldToViewport(Vec3 world) const;
  Vec3 viewportToWorld(Vec2 viewport) const;
  bool containsScreenPoint(Vec2 screen) const { return pixelRect().contains(screen); }

  // Output size of this camera's world (the render surface, or 1280 × 720 without one).
  Vec2 outputSize() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderSystem;
};

}  // namespace plat
