#pragma once
#include <string_view>

#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"
#include "platform/ui/UIGraphic.h"

namespace plat {

// A picture stretched over its rectangle (or a solid quad of `color` without
// one), tinted by `color`. preserveAspect fits the picture inside the
// rectangle without distortion, centred.
class Image : public UIGraphic {
 public:
  Asset<Picture> picture;
  bool preserveAspect = false;

  void setPicture(Asset<Picture> p) { picture = std::move(p); }
  // Loads by resource name; a missing picture shows the placeholder (logged by the loader).
  void setPicture(std::string_view resourceName);

  void submit(DrawList& out, const UIDrawContext& ctx) override;
};

}  // namespace plat
