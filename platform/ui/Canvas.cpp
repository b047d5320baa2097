/*
 * Fits a tree of UI rectangles to the output and submits its graphics for drawing. refresh() works
 * on the root canvas: it picks the camera or the screen, derives the scale, places the canvas
 * object and lays out the rectangles below it. draw() then has collect() walk the tree into
 * visits_, with group alpha multiplied on the way down, and submits the result in that order.
 * Point conversion relies on the pixel rectangle, space and camera stored by the last refresh().
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/UIRect.h"

namespace plat {

namespace {
Canvas* canvasAbove(const SceneObject& obj) {
  for (SceneObject* p = obj.parent(); p; p = p->parent())
    if (auto* c = p->get<Canvas>()) return c;
  return nullptr;
}
}  // namespace

// Matching height only, 1024x768 pixels against a 1920x1080 reference give 768 / 1080 = 0.711, so
// the canvas is 1080 units high and 1440 wide. A size that is not positive has no logarithm to
// blend and gives 1.
float Canvas::screenScale(Vec2 pixels, Vec2 reference, float match) {
  if (pixels.x <= 0 || pixels.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  // Blending in log space keeps the result symmetric: halving the width and
  // doubling the height at match 0.5 leaves the scale at 1.
  float logW = std::log2(pixels.x / reference.x);
  float logH = std::log2(pixels.y / reference.y);
  return std::exp2(lerp(logW, logH, clamp01(match)));
}

bool Canvas::isRootCanvas() const { return canvasAbove(object()) == nullptr; }

Canvas* Canvas::rootCanvas() {
  Canvas* c = this;
  while (Canvas* up = canvasAbove(c->object())) c = up;
  return c;
}

// Climbs until a canvas sorts for itself or no canvas is left above, so a root is its own drawing
// canvas whatever its overrideSorting says.
Canvas* Canvas::drawingCanvas() {
  Canvas* c = this;
  while (!c->overrideSorting) {
    Canvas* up = canvasAbove(c->object());
    if (!up) break;
    c = up;
  }
  return c;
}

Camera* Canvas::camera() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  SceneObject* o = root->cameraObject_.get();
  return o ? o->get<Camera>() : nullptr;
}

void Canvas::refresh() {
  Canvas* root = rootCanvas();
  if (root != this) {
    // The root's refresh lays out this canvas's rectangle as well, so the size read below is the
    // new one.
    root->refresh();
    pixelScale_ = root->pixelScale_;
    space_ = root->space_;
    pixelRect_ = root->pixelRect_;
    if (auto* r = get<UIRect>()) size_ = r->size();
    return;
  }

  Camera* cam = nullptr;
  if (renderMode == CanvasRenderMode::ScreenSpaceCamera) {
    cam = worldCamera.get();
    if (!cam || !cam->isActiveAndEnabled()) cam = Camera::main(world());
  }
  if (cam) {
    pixelRect_ = cam->pixelRect();
    space_ = DrawSpace::World;
    cameraObject_ = ObjectRef(&cam->object());
  } else {
    // Without a camera a camera canvas falls back to covering the screen.
    Vec2 out{1280, 720};
    if (auto* rs = world().service<RenderSystem>()) out = rs->outputSize();
    pixelRect_ = {0, 0, out.x, out.y};
    space_ = DrawSpace::Screen;
    cameraObject_ = {};
  }

  float s = scaleMode == CanvasScaleMode::ConstantPixelSize
                ? scaleFactor
                : screenScale({pixelRect_.w, pixelRect_.h}, referenceResolution, matchWidthOrHeight);
  // Written as a negated comparison so that NaN is caught along with zero and negative scales,
  // before the divisions below.
  if (!(s > 1e-6f)) s = 1;
  pixelScale_ = s;
  size_ = {pixelRect_.w / s, pixelRect_.h / s};

  Vec3 pos;
  float unit;
  if (cam) {
    Vec3 cp = cam->object().position();
    Vec2 centre{pixelRect_.x + pixelRect_.w * 0.5f, pixelRect_.y + pixelRect_.h * 0.5f};
    Vec3 w = cam->screenToWorld(centre);
    pos = {w.x, w.y, cp.z + planeDistance};
    // World units per pixel times pixels per canvas unit. With orthographicSize 5, 720 pixels of
    // height and s = 0.667, a unit is about 0.00926, and 1080 units span the camera's full height
    // of 10.
    unit = pixelRect_.h > 0 ? 2 * cam->orthographicSize / pixelRect_.h * s : 1;
  } else {
    pos = {pixelRect_.x + pixelRect_.w * 0.5f, pixelRect_.y + pixelRect_.h * 0.5f, 0};
    unit = s;
  }
  SceneObject& o = object();
  if (o.position() != pos) o.setPosition(pos);
  if (o.rotation() != 0) o.setRotation(0);
  Vec3 sc{unit, unit, 1};
  if (SceneObject* parent = o.parent()) {
    // A root canvas under a scaled object still maps one unit to one reference pixel.
    Vec3 ps = parent->lossyScale();
    if (ps.x != 0 && ps.y != 0) sc = {unit / ps.x, unit / ps.y, 1};
  }
  if (o.localScale() != sc) o.setLocalScale(sc);

  // This has to come before layoutFrom(), which takes the parent rectangle for the children from
  // here.
  if (auto* r = get<UIRect>()) {
    // The root rectangle is the canvas itself.
    r->setPivot({0.5f, 0.5f});
    r->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->setSizeDelta(size_);
  }
  layoutFrom(o);
}

// Works from the top down, since children are placed in their parent's finished rectangle. Below
// the canvas itself, an object without a UIRect gives its children an empty parent rectangle.
void Canvas::layoutFrom(SceneObject& obj) {
  Rect parent{};
  if (auto* r = obj.get<UIRect>()) parent = r->localRect();
  else if (&obj == &object()) parent = {-size_.x * 0.5f, -size_.y * 0.5f, size_.x, size_.y};
  // Inactive children are laid out too, so a rectangle shown later is in place
  // before its first frame.
  for (ObjectId id : obj.childIds()) {
    SceneObject* child = world().get(id);
    if (!child || child->isDestroying()) continue;
    if (auto* r = child->get<UIRect>()) r->layoutIn(parent);
    layoutFrom(*child);
  }
}

bool Canvas::screenToOutput(Vec2 screen, Vec2& out, bool clip) const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  if (clip && !root->pixelRect_.contains(screen)) return false;
  if (root->space_ == DrawSpace::World) {
    Camera* cam = camera();
    if (!cam) return false;
    out = cam->screenToWorld(screen).xy();
    return true;
  }
  out = screen;
  return true;
}

float Canvas::inheritedAlpha(bool& catches) const {
  float a = 1;
  catches = true;
  // Starts at the parent because collectFrom() applies this canvas's own group; starting here
  // would count it twice. Groups of 0.5 and 0.8 above give 0.4. The root's group is included
  // before the loop stops.
  for (SceneObject* p = object().parent(); p; p = p->parent()) {
    if (auto* g = p->get<UIGroup>(); g && g->isActiveAndEnabled()) {
      a *= g->alpha;
      if (!g->blocksRaycasts) catches = false;
    }
    if (p->get<Canvas>() && canvasAbove(*p) == nullptr) break;
  }
  return a;
}

void Canvas::collect() {
  visits_.clear();
  bool catches = true;
  float a = isRootCanvas() ? 1.0f : inheritedAlpha(catches);
  collectFrom(object(), a, catches);
}

void Canvas::collectFrom(SceneObject& obj, float alpha, bool catches) {
  if (!obj.activeInHierarchy() || obj.isDestroying()) return;
  if (auto* g = obj.get<UIGroup>(); g && g->isActiveAndEnabled()) {
    alpha *= g->alpha;
    if (!g->blocksRaycasts) catches = false;
  }
  // An object's own graphics are added before its children's, so children draw over them.
  for (Component* c : obj.components())
    if (auto* gr = dynamic_cast<UIGraphic*>(c); gr && gr->isActiveAndEnabled()) visits_.push_back({gr, alpha, catches});
  for (ObjectId id : obj.childIds()) {
    SceneObject* child = world().get(id);
    if (!child) continue;
    // Such a canvas draws its own subtree; walking into it here would draw those graphics twice.
    if (auto* nested = child->get<Canvas>(); nested && nested->overrideSorting && nested->isActiveAndEnabled()) continue;
    collectFrom(*child, alpha, catches);
  }
}

void Canvas::draw(DrawList& out) {
  if (drawingCanvas() != this) return;  // drawn with the canvas above
  // Layout comes first so that graphics are submitted with rectangles that fit the present output.
  refresh();
  collect();
  UIDrawContext ctx;
  ctx.canvas = this;
  for (const Visit& v : visits_) {
    ctx.alpha = v.alpha;
    v.graphic->submit(out, ctx);
  }
}

}  // namespace plat
