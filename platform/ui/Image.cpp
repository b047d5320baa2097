/*
 * Draws a picture, or a plain quad when none is set, over the element's rectangle or centred in it
 * at the picture's own proportions.
 */
#include "platform/ui/Image.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

namespace plat {

void Image::setPicture(std::string_view resourceName) { picture = Resources::load<Picture>(std::string(resourceName)); }

void Image::submit(DrawList& out, const UIDrawContext& ctx) {
  UIRect* r = rect();
  if (!r) return;
  DrawItem it = baseItem(ctx);
  if (it.color.a <= 0 || it.size.x <= 0 || it.size.y <= 0) return;
  it.picture = picture.get();
  if (it.picture && preserveAspect && it.picture->width() > 0 && it.picture->height() > 0) {
    Rect lr = r->localRect();
    float pa = static_cast<float>(it.picture->width()) / static_cast<float>(it.picture->height());
    // A 200x100 picture (pa 2) in a 100x100 rectangle compares 1 with 2, so the width is the limit
    // and fit is 100x50.
    Vec2 fit = lr.w / lr.h > pa ? Vec2{lr.h * pa, lr.h} : Vec2{lr.w, lr.w / pa};
    it.transform = it.transform * Affine2::trs({lr.x + lr.w * 0.5f, lr.y + lr.h * 0.5f}, 0, {1, 1});
    it.size = fit;
    it.pivot = {0.5f, 0.5f};
  }
  out.submit(it);
}

}  // namespace plat
