#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace plat {

class Canvas;
class UIRect;

// What a canvas passes to each graphic it draws.
struct UIDrawContext {
  Canvas* canvas = nullptr;
  float alpha = 1;  // product of the groups above the graphic
};

// Base of what a canvas draws (images, texts). Needs a UIRect on its object
// for its size; without one it draws nothing and catches no pointers.
// Colour and alpha have getters and setters so tweens can bind to them.
class UIGraphic : public Component {
 public:
  Color color{};
  // Whether the graphic catches pointers for the UI event system.
  bool raycastTarget = true;

  Color getColor() const { return color; }
  void setColor(Color c) { color = c; }
  float getAlpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }

  UIRect* rect() const;
  // The canvas that draws this graphic, none outside any canvas.
  Canvas* canvas() const;

  virtual void submit(DrawList& out, const UIDrawContext& ctx) = 0;
  // Hit rule in the canvas's output space (world units or pixels): inside the rectangle.
  virtual bool hits(Vec2 outputPoint) const;

 protected:
  // A quad over the graphic's rectangle, layer and order stamped from the canvas.
  DrawItem baseItem(const UIDrawContext& ctx) const;
};

}  // namespace plat
