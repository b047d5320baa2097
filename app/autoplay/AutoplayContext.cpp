/*
 * Turns gestures given as world, object or screen positions into timed pointer steps and feeds
 * them to the app's pointer input. The gesture methods only append steps stamped from frame_;
 * advance() sends the ones that are due, records them in the replay hash and moves frame_ on by
 * one. The list is read from the front and is not sorted, so a new gesture belongs in it only once
 * busy() is false.
 */
#include "app/autoplay/AutoplayContext.h"

#include <algorithm>

#include "app/parents/ParentSettings.h"
#include "platform/core/World.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRect.h"

namespace Bramblecove::Autoplay {

plat::Vec2 AutoplayContext::WorldToScreen(plat::Vec3 p) {
  plat::Camera* cam = plat::Camera::main();
  // With no main camera, world x and y pass through unchanged as screen coordinates.
  return cam ? cam->worldToScreen(p) : plat::Vec2{p.x, p.y};
}

plat::Vec2 AutoplayContext::ScreenPointOf(const plat::SceneObject& target) {
  if (auto* rect = target.get<plat::UIRect>()) {
    plat::Vec2 c[4];
    rect->worldCorners(c);
    plat::Vec2 mid{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    return WorldToScreen({mid.x, mid.y, 0});
  }
  if (auto* col = target.get<plat::Collider>()) {
    auto b = col->bounds();
    return WorldToScreen({(b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f, 0});
  }
  plat::Vec3 p = target.position();
  return WorldToScreen(p);
}

void AutoplayContext::tapScreen(plat::Vec2 screen) {
  steps_.push_back({frame_, Kind::Down, screen});
  steps_.push_back({frame_ + 2, Kind::Up, screen});
  ++gestures_;
}

void AutoplayContext::tapWorld(plat::Vec3 p) { tapScreen(WorldToScreen(p)); }

void AutoplayContext::tap(const plat::SceneObject& target) { tapScreen(ScreenPointOf(target)); }

void AutoplayContext::dragWorld(plat::Vec3 from, plat::Vec3 to, int frames) {
  // At least one move keeps the division below defined. With frames 4 and x going from 0 to 8, the
  // moves land on 2, 4, 6 and 8, and the release follows at frame_ + 5.
  frames = std::max(frames, 1);
  steps_.push_back({frame_, Kind::Down, WorldToScreen(from)});
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    plat::Vec3 p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0};
    steps_.push_back({frame_ + i, Kind::Move, WorldToScreen(p)});
  }
  steps_.push_back({frame_ + frames + 1, Kind::Up, WorldToScreen(to)});
  ++gestures_;
  ++drags_;
}

void AutoplayContext::placeWorld(plat::Vec3 from, plat::Vec3 to, int frames) {
  if (Nuvra::Module::Core::ParentSettings::Assist() != Nuvra::Module::Core::EAssistLevel::Easiest) {
    dragWorld(from, to, frames);
    return;
  }
  // Two taps, the second after a child's pause.
  steps_.push_back({frame_, Kind::Down, WorldToScreen(from)});
  steps_.push_back({frame_ + 2, Kind::Up, WorldToScreen(from)});
  // The default 12 frames put the presses at offsets 0 and 12 and the releases at 2 and 14. frames
  // has to be at least 2 to keep the list in frame order.
  steps_.push_back({frame_ + frames, Kind::Down, WorldToScreen(to)});
  steps_.push_back({frame_ + frames + 2, Kind::Up, WorldToScreen(to)});
  gestures_ += 2;
}

void AutoplayContext::advance() {
  auto& input = plat::PointerInput::instance();
  std::size_t done = 0;
  for (const Step& s : steps_) {
    if (s.frame > frame_) break;
    // The hash takes the world's frame count, not frame_, and the number behind Kind, so
    // reordering that enum changes the digests.
    replay_.add(world_->time.frameCount);
    replay_.add(static_cast<std::uint64_t>(s.kind));
    replay_.add(s.screen.x);
    replay_.add(s.screen.y);
    switch (s.kind) {
      case Kind::Down: input.touchDown(kFinger, s.screen); break;
      case Kind::Move: input.touchMove(kFinger, s.screen); break;
      case Kind::Up: input.touchUp(kFinger, s.screen); break;
    }
    ++done;
  }
  steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(done));
  ++frame_;
}

}  // namespace Bramblecove::Autoplay
