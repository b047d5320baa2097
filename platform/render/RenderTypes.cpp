/*
 * Binds string keys to members of the drawing components, so that data addressed by name can read
 * and write them. Plain fields go through member pointers, while values that need a conversion or
 * a setter go through a getter and setter pair; sorting layers, for example, are exchanged by name
 * although the components hold an index. The keys are a contract with the data: renaming one here
 * breaks the files that use it.
 */
#include "platform/render/RenderTypes.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"
#include "platform/scene/TypeRegistry.h"

namespace plat {

void registerRenderTypes(TypeRegistry& r) {
  // Runs ahead of the components because their "sprite" properties carry Asset<Picture>.
  // Sprite::setPicture by name calls it too, so it has to tolerate repeated calls.
  registerPictureKind();
  r.enumeration<MaskInteraction>("MaskInteraction", {{"None", MaskInteraction::None},
                                                     {"VisibleInsideMask", MaskInteraction::VisibleInsideMask},
                                                     {"VisibleOutsideMask", MaskInteraction::VisibleOutsideMask}});
  r.enumeration<Camera::Clear>("CameraClear", {{"SolidColor", Camera::Clear::SolidColor}, {"Nothing", Camera::Clear::Nothing}});
  r.record<Rect>("Rect").field("x", &Rect::x).field("y", &Rect::y).field("w", &Rect::w).field("h", &Rect::h);

  // A layer name missing from the list is stored as the index of "Default", so it reads back as
  // "Default" and the original text is lost.
  r.component<Sprite>("Sprite")
      .property<std::string>(
          "sortingLayer", [](const Sprite& s) { return s.sortingLayerName(); },
          [](Sprite& s, std::string n) { s.setSortingLayer(n); })
      .field("sortingOrder", &Sprite::sortingOrder)
      .property<Asset<Picture>>(
          "sprite", [](const Sprite& s) { return s.picture(); }, [](Sprite& s, Asset<Picture> p) { s.setPicture(std::move(p)); })
      .field("color", &Sprite::color)
      .field("flipX", &Sprite::flipX)
      .field("flipY", &Sprite::flipY)
      .field("extendEdges", &Sprite::extendEdges)
      .field("maskInteraction", &Sprite::maskInteraction);

  r.component<SortingGroup>("SortingGroup")
      .property<std::string>(
          "sortingLayer", [](const SortingGroup& g) { return g.sortingLayerName(); },
          [](SortingGroup& g, std::string n) { g.setSortingLayer(n); })
      .field("sortingOrder", &SortingGroup::sortingOrder);

  // The mask's range layers are public indices without a setter, so the lambdas convert them here:
  // with the built-in list "CutScene" is stored as 2.
  r.component<SpriteMask>("SpriteMask")
      .property<Asset<Picture>>(
          "sprite", [](const SpriteMask& m) { return m.picture(); },
          [](SpriteMask& m, Asset<Picture> p) { m.setPicture(std::move(p)); })
      .field("alphaCutoff", &SpriteMask::alphaCutoff)
      .field("customRange", &SpriteMask::customRange)
      .field("frontOrder", &SpriteMask::frontOrder)
      .field("backOrder", &SpriteMask::backOrder)
      .property<std::string>(
          "frontLayer", [](const SpriteMask& m) { return SortingLayers::name(m.frontLayer); },
          [](SpriteMask& m, std::string n) { m.frontLayer = SortingLayers::value(n); })
      .property<std::string>(
          "backLayer", [](const SpriteMask& m) { return SortingLayers::name(m.backLayer); },
          [](SpriteMask& m, std::string n) { m.backLayer = SortingLayers::value(n); });

  // The viewport and clear fields rely on the Rect record and the CameraClear enumeration
  // registered above.
  r.component<Camera>("Camera")
      .field("orthographicSize", &Camera::orthographicSize)
      .field("viewport", &Camera::viewport)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("clear", &Camera::clear)
      .field("depth", &Camera::depth);
}

}  // namespace plat
