/*
 * Gives a graphic its rectangle, canvas, hit test and base quad; lookups go through the object on
 * each call, so they follow reparenting.
 */
#include "platform/ui/UIGraphic.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

namespace plat {

UIRect* UIGraphic::rect() const { return object().get<UIRect>(); }

Canvas* UIGraphic::canvas() const {
  Canvas* c = object().getInParent<Canvas>();
  return c ? c->drawingCanvas() : nullptr;
}

bool UIGraphic::hits(Vec2 outputPoint) const {
  UIRect* r = rect();
  return r && r->containsWorldPoint(outputPoint);
}

DrawItem UIGraphic::baseItem(const UIDrawContext& ctx) const {
  DrawItem it;
  UIRect* r = rect();
  // Without a rectangle the quad has zero size.
  Rect lr = r ? r->localRect() : Rect{};
  it.transform = object().localToWorld();
  it.size = {lr.w, lr.h};
  it.pivot = r ? r->pivot() : Vec2{0.5f, 0.5f};
  // Group alpha scales the graphic's own: 0.5 under groups totalling 0.5 gives 0.25.
  it.color = color.withAlpha(color.a * ctx.alpha);
  it.space = ctx.canvas->space();
  ctx.canvas->stamp(it);
  return it;
}

}  // namespace plat
