#pragma once
// Makes images, texts and groups fadeable by the tween library:
//   plat::fade(image, 0, 0.5f); plat::colorTo(text, Color::white(), 1); plat::fade(group, 1, 0.3f);
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIGroup.h"

namespace plat {

template <>
struct ColorAccess<UIGraphic> {
  static Color get(const UIGraphic& g) { return g.getColor(); }
  static void set(UIGraphic& g, Color c) { g.setColor(c); }
};
template <>
struct ColorAccess<Image> : ColorAccess<UIGraphic> {};
template <>
struct ColorAccess<Text> : ColorAccess<UIGraphic> {};

// A group has only an alpha: it reads as white with that alpha.
template <>
struct ColorAccess<UIGroup> {
  static Color get(const UIGroup& g) { return {1, 1, 1, g.getAlpha()}; }
  static void set(UIGroup& g, Color c) { g.setAlpha(c.a); }
};

}  // namespace plat
