/*
 * Describes the clip components to the type registry, so that scene and template files can name
 * them, set their values and wire their methods. Settings that must reach the sprite or other
 * state go through getter and setter pairs, while plain values are bound straight to their
 * members.
 */
#include "platform/clip/ClipTypes.h"

#include "platform/clip/ClipController.h"
#include "platform/clip/FrameClip.h"
#include "platform/clip/SkeletalFigure.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace plat {

void registerClipTypes(TypeRegistry& r) {
  // The resource kinds are registered along with the types because the "clip" and "data"
  // properties hold assets of those kinds.
  registerPictureKind();
  registerClipKinds();
  r.enumeration<ClipDirection>("ClipDirection", {{"Forward", ClipDirection::Forward}, {"Backward", ClipDirection::Backward}});
  r.enumeration<ClipLoopMode>("ClipLoopMode", {{"Once", ClipLoopMode::Once}, {"Loop", ClipLoopMode::Loop}});

  // Going through the setters matters: setClip() returns to frame 0 and notifies the controller,
  // and the others copy their value to the Sprite.
  r.component<FrameClip>("FrameClip")
      .property<Asset<ClipAsset>>("clip", [](const FrameClip& c) { return c.clip(); },
                                  [](FrameClip& c, Asset<ClipAsset> a) { c.setClip(std::move(a)); })
      .property<Color>("tint", [](const FrameClip& c) { return c.tint(); }, [](FrameClip& c, Color v) { c.setTint(v); })
      .property<std::string>("sortingLayer", [](const FrameClip& c) { return c.sortingLayer(); },
                             [](FrameClip& c, std::string v) { c.setSortingLayer(std::move(v)); })
      .property<int>("sortingOrder", [](const FrameClip& c) { return c.sortingOrder(); },
                     [](FrameClip& c, int v) { c.setSortingOrder(v); });

  // Giving loopMode calls setLoopMode(), which makes it win over the clip's own loop setting.
  // "Play" is bound to playFromStart(), as play() itself takes an argument.
  r.component<ClipController>("ClipController")
      .field("autoPlay", &ClipController::autoPlay)
      .field("rateScale", &ClipController::rateScale)
      .field("direction", &ClipController::direction)
      .property<ClipLoopMode>("loopMode", [](const ClipController& c) { return c.loopMode(); },
                              [](ClipController& c, ClipLoopMode m) { c.setLoopMode(m); })
      .method("Play", &ClipController::playFromStart)
      .method("Stop", &ClipController::stop);

  // "animation" and "loop" fill the start values, which onStart() reads; writing them later does
  // not alter a track that is already playing.
  r.component<SkeletalFigure>("SkeletalFigure")
      .property<Asset<SkeletonData>>("data", [](const SkeletalFigure& f) { return f.data(); },
                                     [](SkeletalFigure& f, Asset<SkeletonData> d) { f.setData(std::move(d)); })
      .field("timeScale", &SkeletalFigure::timeScale)
      .property<Color>("color", [](const SkeletalFigure& f) { return f.color(); }, [](SkeletalFigure& f, Color c) { f.setColor(c); })
      .field("animation", &SkeletalFigure::startAnimation)
      .field("loop", &SkeletalFigure::startLoop);
}

}  // namespace plat
