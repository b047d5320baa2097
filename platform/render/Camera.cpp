/*
 * Picks the main camera and converts points between world, viewport and screen space. The
 * conversions build on one chain: the clamped viewport times the output size gives the pixel
 * rectangle, its aspect gives the half extents, and those with the object's position give the
 * mapping. Nothing is cached, so a changed size, viewport or position shows in the next call.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace plat {

namespace {
// A tagged camera wins whatever its depth. Otherwise the strict comparison keeps the first of
// equals: untagged depths 3, 1, 1 give the second camera.
Camera* pickMain(const std::vector<Camera*>& cams) {
  Camera* best = nullptr;
  for (Camera* c : cams) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->object().tag == "MainCamera") return c;
    if (!best || c->depth < best->depth) best = c;
  }
  return best;
}

// Clamps the edges and not the width, so a part outside is cut off: x = -0.25 with w = 0.75 gives
// x 0 and width 0.5.
Rect clampedViewport(Rect v) {
  float x0 = std::clamp(v.x, 0.0f, 1.0f), y0 = std::clamp(v.y, 0.0f, 1.0f);
  float x1 = std::clamp(v.x + v.w, 0.0f, 1.0f), y1 = std::clamp(v.y + v.h, 0.0f, 1.0f);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

Camera* Camera::main(World& world) {
  if (auto* rs = world.service<RenderSystem>()) return rs->mainCamera();
  std::vector<Camera*> cams;
  world.findComponents(cams);
  return pickMain(cams);
}

Camera* Camera::main() { return World::hasCurrent() ? main(World::current()) : nullptr; }

Vec2 Camera::outputSize() const {
  if (auto* rs = world().service<RenderSystem>()) return rs->outputSize();
  return {1280, 720};
}

Rect Camera::pixelRect(Vec2 out) const {
  Rect v = clampedViewport(viewport);
  return {v.x * out.x, v.y * out.y, v.w * out.x, v.h * out.y};
}

Rect Camera::pixelRect() const { return pixelRect(outputSize()); }

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.h > 0 ? r.w / r.h : 1.0f;
}

// The height is fixed and the width follows the aspect: size 5 on a full 1280 x 720 output gives
// about 8.89 by 5.
Vec2 Camera::halfExtents() const { return {orthographicSize * aspect(), orthographicSize}; }

Rect Camera::worldRect() const {
  Vec2 c = object().position().xy(), h = halfExtents();
  return {c.x - h.x, c.y - h.y, 2 * h.x, 2 * h.y};
}

Vec2 Camera::worldToViewport(Vec3 world) const {
  Vec2 c = object().position().xy(), h = halfExtents();
  // An empty view would divide by zero, so every point maps to its centre.
  if (h.x <= 0 || h.y <= 0) return {0.5f, 0.5f};
  return {(world.x - c.x) / (2 * h.x) + 0.5f, (world.y - c.y) / (2 * h.y) + 0.5f};
}

Vec3 Camera::viewportToWorld(Vec2 v) const {
  Vec3 c = object().position();
  Vec2 h = halfExtents();
  return {c.x + (v.x - 0.5f) * 2 * h.x, c.y + (v.y - 0.5f) * 2 * h.y, c.z + 10};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
  Rect r = pixelRect();
  Vec2 v = worldToViewport(world);
  return {r.x + v.x * r.w, r.y + v.y * r.h};
}

Vec3 Camera::screenToWorld(Vec2 screen) const {
  Rect r = pixelRect();
  Vec2 v{r.w > 0 ? (screen.x - r.x) / r.w : 0.5f, r.h > 0 ? (screen.y - r.y) / r.h : 0.5f};
  return viewportToWorld(v);
}

void Camera::onEnable() {
  if (auto* rs = world().service<RenderSystem>()) rs->add(this);
}

void Camera::onDisable() {
  if (auto* rs = world().service<RenderSystem>()) rs->remove(this);
}

}  // namespace plat
