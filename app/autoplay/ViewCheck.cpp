#include "app/autoplay/ViewCheck.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <tuple>

#include "app/util/KeepInView.h"
#include "app/input/CustomUIButton.h"
#include "app/input/DragItem.h"
#include "app/input/UserInput.h"
#include "app/kits/spawner/InteractableObject.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/Renderable.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/UIRect.h"

namespace Bramblecove::Autoplay {

namespace {
// Closer than this to where it came to rest, an object still rests: a slow
// walker still walks, a wobble in place does not.
constexpr float kRestReach = 0.1f;
constexpr double kRestSeconds = 1.0;
// Pixels fainter than this are not seen.
constexpr std::uint8_t kSeenAlpha = 24;
// The views of a 21:9 and a 4:3 screen around a 17.8 x 10 safe area.
constexpr float kWidestHalfWidth = 5.0f * 21 / 9, kTallestHalfHeight = 8.8888889f * 3 / 4;

std::uint64_t key(plat::ObjectId id) { return (static_cast<std::uint64_t>(id.generation) << 32) | id.index; }

bool touchable(plat::Component* c) {
  using namespace Nuvra::Module::Core;
  return dynamic_cast<UserInput*>(c) || dynamic_cast<DragItem*>(c) || dynamic_cast<InteractableObject*>(c) ||
         dynamic_cast<CustomUIButton*>(c) || dynamic_cast<plat::Button*>(c) || dynamic_cast<plat::Toggle*>(c);
}

// How strongly a UI object shows: its graphic's alpha under every group above it.
float uiAlpha(plat::SceneObject& o) {
  float a = 1;
  if (auto* g = o.get<plat::UIGraphic>()) a = g->getAlpha();
  for (plat::SceneObject* p = &o; p; p = p->parent())
    if (auto* group = p->get<plat::UIGroup>(); group && group->enabled()) a *= group->getAlpha();
  return a;
}
}  // namespace

void ViewCheck::Box::add(plat::Vec2 p) {
  x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
  x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
}

void ViewCheck::reset() {
  rest_.clear();
  reported_.clear();
  opaque_.clear();  // pictures of the last scene may be gone and their addresses reused
}

const ViewCheck::Opaque& ViewCheck::opaqueOf(const plat::Picture& p, const plat::PixelRect& src) {
  const std::uint64_t k = (static_cast<std::uint64_t>(static_cast<std::uint16_t>(src.x)) << 48) |
                          (static_cast<std::uint64_t>(static_cast<std::uint16_t>(src.y)) << 32) |
                          (static_cast<std::uint64_t>(static_cast<std::uint16_t>(src.w)) << 16) |
                          static_cast<std::uint16_t>(src.h);
  auto [it, fresh] = opaque_.try_emplace({&p, k}, Opaque{0, 0, 0, 0});
  if (!fresh) return it->second;
  Opaque o{src.w, src.h, 0, 0};
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x)
      if (p.alphaAt(src.x + x, src.y + y) >= kSeenAlpha) {
        o.x0 = std::min(o.x0, x), o.y0 = std::min(o.y0, y);
        o.x1 = std::max(o.x1, x + 1), o.y1 = std::max(o.y1, y + 1);
      }
  it->second = o;
  return it->second;
}

// The seen pixels of every quad the object's subtree draws in the world.
ViewCheck::Box ViewCheck::drawnBounds(plat::SceneObject& o) {
  Box b;
  std::vector<plat::Renderable*> drawers;
  o.getAllInChildren<plat::Renderable>(drawers);
  list_.clear();
  for (plat::Renderable* d : drawers)
    if (d->isActiveAndEnabled() && !dynamic_cast<plat::Canvas*>(d)) d->draw(list_);
  for (const auto& e : list_.entries()) {
    const plat::DrawItem& it = e.item;
    if (it.space != plat::DrawSpace::World || it.color.a < 0.05f) continue;
    float fx0 = 0, fy0 = 0, fx1 = 1, fy1 = 1;  // the seen part, as fractions of the quad from its bottom-left
    if (it.picture) {
      plat::PixelRect src = it.source.empty() ? plat::PixelRect{0, 0, it.picture->width(), it.picture->height()} : it.source;
      if (src.empty()) continue;
      const Opaque& op = opaqueOf(*it.picture, src);
      if (op.x1 <= op.x0) continue;
      fx0 = static_cast<float>(op.x0) / static_cast<float>(src.w);
      fx1 = static_cast<float>(op.x1) / static_cast<float>(src.w);
      // Pixel rows count from the top.
      fy0 = 1 - static_cast<float>(op.y1) / static_cast<float>(src.h);
      fy1 = 1 - static_cast<float>(op.y0) / static_cast<float>(src.h);
      if (it.flipX) std::tie(fx0, fx1) = std::pair{1 - fx1, 1 - fx0};
      if (it.flipY) std::tie(fy0, fy1) = std::pair{1 - fy1, 1 - fy0};
    }
    const float x0 = -it.pivot.x * it.size.x, y0 = -it.pivot.y * it.size.y;
    const float ax = x0 + fx0 * it.size.x, bx = x0 + fx1 * it.size.x;
    const float ay = y0 + fy0 * it.size.y, by = y0 + fy1 * it.size.y;
    plat::Vec2 corners[4] = {{ax, ay}, {bx, ay}, {ax, by}, {bx, by}};
    if (it.clipped) {
      // A clipped quad shows no more than its clip rectangle (in world units).
      Box q;
      for (const plat::Vec2& c : corners) q.add(it.transform.apply(c));
      q.x0 = std::max(q.x0, it.clip.x), q.y0 = std::max(q.y0, it.clip.y);
      q.x1 = std::min(q.x1, it.clip.x + it.clip.w), q.y1 = std::min(q.y1, it.clip.y + it.clip.h);
      if (q.empty()) continue;
      b.add({q.x0, q.y0});
      b.add({q.x1, q.y1});
      continue;
    }
    for (const plat::Vec2& c : corners) b.add(it.transform.apply(c));
  }
  return b;
}

void ViewCheck::step(const std::string& where, std::vector<std::string>& problems) {
  plat::Camera* cam = plat::Camera::main(world_);
  if (!cam) return;
  const plat::Rect view = cam->worldRect();
  const plat::Vec2 out = cam->outputSize();
  const double now = world_.time.time;
  components_.clear();
  world_.findComponents(components_);
  std::set<std::uint64_t> seen;
  for (plat::Component* c : components_) {
    plat::SceneObject& o = c->object();
    const bool mark = dynamic_cast<Nuvra::Module::Core::KeepInView*>(c) != nullptr;
    if (!mark && !touchable(c)) continue;
    const std::uint64_t k = key(o.id());
    if (!seen.insert(k).second || reported_.count(k)) continue;

    // At rest?
    const plat::Vec2 p = o.position().xy();
    auto [r, fresh] = rest_.try_emplace(k, Rest{p, now});
    if (!fresh && (std::fabs(p.x - r->second.anchor.x) > kRestReach || std::fabs(p.y - r->second.anchor.y) > kRestReach))
      r->second = Rest{p, now};
    if (now - r->second.since < kRestSeconds) continue;

    Box b;
    plat::Rect area = view;
    float slack = out.y > 0 ? view.h / out.y : 0.01f;  // a pixel
    if (auto* rect = o.get<plat::UIRect>()) {
      if (uiAlpha(o) < 0.05f) continue;
      plat::Canvas* canvas = rect->object().getInParent<plat::Canvas>();
      if (canvas && canvas->rootCanvas() && canvas->rootCanvas()->renderMode == plat::CanvasRenderMode::ScreenSpaceOverlay) {
        area = {0, 0, out.x, out.y};
        slack = 1;
      }
      plat::Vec2 corners[4];
      rect->worldCorners(corners);
      for (const auto& q : corners) b.add(q);
    } else {
      b = drawnBounds(o);
      if (b.empty()) {
        // Drawing nothing, a touch area is still there to be touched.
        if (!touchable(c)) continue;
        auto* collider = o.get<plat::Collider>();
        if (!collider || !collider->isActiveAndEnabled()) continue;
        const plat::Rect2 cb = collider->bounds();
        if (cb.empty()) continue;
        b.add(cb.min);
        b.add(cb.max);
        // A touch area for the whole screen may reach past it, as long as it covers all of it.
        if (b.x0 <= area.x && b.y0 <= area.y && b.x1 >= area.x + area.w && b.y1 >= area.y + area.h) continue;
      }
    }
    if (b.empty()) continue;
    const bool inside = b.x0 >= area.x - slack && b.y0 >= area.y - slack && b.x1 <= area.x + area.w + slack &&
                        b.y1 <= area.y + area.h + slack;
    const bool outside = b.x1 <= area.x || b.x0 >= area.x + area.w || b.y1 <= area.y || b.y0 >= area.y + area.h;
    // Waiting off-stage: outside the widest and the tallest view there is.
    const plat::Vec2 eye = cam->object().position().xy();
    const bool offStage = b.x1 <= eye.x - kWidestHalfWidth || b.x0 >= eye.x + kWidestHalfWidth ||
                          b.y1 <= eye.y - kTallestHalfHeight || b.y0 >= eye.y + kTallestHalfHeight;
    const auto* keep = o.get<Nuvra::Module::Core::KeepInView>();
    if (inside || offStage || (keep && keep->offStage && outside)) continue;
    reported_.insert(k);
    std::ostringstream line;
    line << where << " at frame " << world_.time.frameCount << ": " << o.path() << " rests at x " << b.x0 << ".." << b.x1 << ", y " << b.y0 << ".." << b.y1
         << ", past the view x " << area.x << ".." << area.x + area.w << ", y " << area.y << ".." << area.y + area.h;
    problems.push_back(line.str());
  }
  // Objects gone or hidden start their rest again when they come back.
  for (auto it = rest_.begin(); it != rest_.end();) it = seen.count(it->first) ? std::next(it) : rest_.erase(it);
}

}  // namespace Bramblecove::Autoplay
