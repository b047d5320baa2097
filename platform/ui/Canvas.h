#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderable.h"

namespace plat {

class UIGraphic;

enum class CanvasRenderMode : std::uint8_t {
  // Drawn through a camera (its own, else the main camera), sorted with the
  // world's sprites by sorting layer and order; covers the camera's viewport.
  ScreenSpaceCamera,
  // Drawn in output pixels over everything the cameras drew.
  ScreenSpaceOverlay,
};

enum class CanvasScaleMode : std::uint8_t {
  ConstantPixelSize,    // one canvas unit is scaleFactor pixels
  ScaleWithScreenSize,  // the reference resolution is stretched to the covered pixels
};

// Root of a tree of UI rectangles. Each frame it places its own object so that
// one local unit of it is one canvas unit (a reference pixel) in the output
// (world units through the camera, or screen pixels on an overlay), lays out
// the rectangles below it and draws their images and texts in hierarchy order
// (later siblings over earlier ones).
//
// A canvas below another canvas is laid out as an ordinary rectangle; with
// overrideSorting it draws its subtree itself at its own layer and order.
class Canvas : public Renderable {
 public:
  static constexpr Vec2 kDefaultReference{1920, 1080};

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceCamera;
  // None: the world's main camera at the time of drawing.
  Ref<Camera> worldCamera;
  float planeDistance = 100;  // depth in front of the camera
  bool overrideSorting = false;

  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution = kDefaultReference;
  // 0 matches the width, 1 the height (the default; the art is laid out for
  // landscape screens whose height matters most), in between blends them.
  float matchWidthOrHeight = 1;
  float scaleFactor = 1;  // ConstantPixelSize only

  // --- results of the last refresh()
  // Pixels one canvas unit covers.
  float pixelScale() const { return pixelScale_; }
  // Size of the canvas in canvas units.
  Vec2 size() const { return size_; }
  // Output pixels the canvas covers (bottom-left origin).
  Rect pixelRect() const { return pixelRect_; }
  DrawSpace space() const { return space_; }
  // The camera it drew through last; none for overlays (or without a camera).
  Camera* camera() const;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The canvas that draws this one's items (itself, or the nearest ancestor
  // canvas that draws it).
  Canvas* drawingCanvas();

  // Scale factor of the reference-resolution rule for a covered pixel size.
  static float screenScale(Vec2 pixels, Vec2 reference, float match);

  // Places the canvas and lays out its rectangles for the present output.
  // Nested canvases refresh through their root.
  void refresh();

  // Screen point (output pixels, bottom-left origin) in the canvas's output
  // space (world units or pixels); false when the canvas does not cover it
  // (unless clip is false: drags may run past the canvas's edge).
  bool screenToOutput(Vec2 screen, Vec2& out, bool clip = true) const;

  // Visits the graphics this canvas draws, in drawing order, with the alpha of
  // their groups and whether pointers may hit them; stops early when the
  // visitor returns false.
  template <class F>
  void forEachGraphic(F&& visit);

  void draw(DrawList& out) override;

 private:
  struct Visit {
    UIGraphic* graphic;
    float alpha;
    bool catches;  // not under a group that lets pointers through
  };
  void collect();
  void collectFrom(SceneObject& obj, float alpha, bool catches);
  void layoutFrom(SceneObject& obj);
  float inheritedAlpha(bool& catches) const;

  Vec2 size_{kDefaultReference};
  Rect pixelRect_{0, 0, kDefaultReference.x, kDefaultReference.y};
  float pixelScale_ = 1;
  DrawSpace space_ = DrawSpace::Screen;
  ObjectRef cameraObject_;
  std::vector<Visit> visits_;
};

template <class F>
void Canvas::forEachGraphic(F&& visit) {
  collect();
  for (const Visit& v : visits_)
    if (!visit(v.graphic, v.alpha, v.catches)) return;
}

}  // namespace plat
