/*
 * Plays a drag game by looking for an item that can be moved, injecting a press, moves and a
 * release, and looking again until nothing is left. NextMove chooses the pair of points, CDrag
 * carries them out over several frames, and CPlay sets the pace. The three meet in two flags:
 * injecting_ marks the player's own press, and stopped_ ends the loops once another press is seen.
 */
#include "app/dev/DragGameAutoPlayer.h"

#include <algorithm>

#include "app/util/Util.h"
#include "app/kits/drag/DragGame_OneTarget.h"
#include "app/kits/drag/DragGame_OneToOne.h"
#include "platform/core/Log.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace Nuvra::Module::Core {

// stopped_ is not cleared here, so after a takeover, enabling the component again starts a
// sequence that makes no move.
void DragGameAutoPlayer::onEnable() {
  auto& input = plat::PointerInput::instance();
  press_ = input.pressed.connect([this](const plat::PointerPtr&) {
    // The player's own press arrives through this same signal; the flag raised around it in CDrag
    // keeps it from stopping the run.
    if (!injecting_) stopped_ = true;
  });
  startSequence(CPlay());
}

void DragGameAutoPlayer::onDisable() { press_.reset(); }

bool DragGameAutoPlayer::Visible(plat::Vec2 p) const {
  plat::Camera* cam = plat::Camera::main(world());
  if (!cam) return false;
  const float h = cam->orthographicSize;
  const plat::Vec3 c = cam->object().position();
  // With an orthographic size of 5 and the camera at the origin, y must lie within 5 and x within
  // 12.5 of the centre.
  return std::abs(p.y - c.y) < h && std::abs(p.x - c.x) < h * 2.5f;
}

// Scans from index 0 on each call, so an item that became movable again is found. The outputs are
// written only when it returns true.
bool DragGameAutoPlayer::NextMove(plat::Vec2& from, plat::Vec2& to) {
  DragGame* g = game.get();
  if (!g) return false;
  auto* oneToOne = dynamic_cast<DragGame_OneToOne*>(g);
  auto* oneTarget = dynamic_cast<DragGame_OneTarget*>(g);
  DragController* ctrl = g->dragController.get();
  for (std::size_t i = 0; i < g->curDraggableItems.size(); ++i) {
    DragItem* item = g->curDraggableItems[i].get();
    if (!item || item->DragState != DragItem::EDragState::Normal) continue;
    plat::Collider* click = item->ClickRange();
    if (!click || !ctrl || !ctrl->IsDraggable(click)) continue;
    const plat::Vec3 p = item->object().position();
    if (!Visible({p.x, p.y})) continue;
    plat::Collider* target = nullptr;
    // Items and ranges are paired by index; an item past the end of the ranges has no target and
    // is skipped.
    if (oneToOne && i < oneToOne->successRanges.size()) target = oneToOne->successRanges[i].get();
    if (oneTarget) {
      const auto& ok = oneTarget->successItemIndexes;
      // In a one-target game, items not listed as successful are passed over, not dragged.
      if (std::find(ok.begin(), ok.end(), static_cast<int>(i)) == ok.end()) continue;
      target = oneTarget->successRange.get();
    }
    if (!target) continue;
    from = {p.x, p.y};
    to = target->bounds().center();
    return true;
  }
  return false;
}

plat::Task DragGameAutoPlayer::CDrag(plat::Vec2 from, plat::Vec2 to) {
  auto& input = plat::PointerInput::instance();
  injecting_ = true;
  input.pressAtWorld(plat::PointerKind::Touch, POINTER_ID, {from.x, from.y, 0});
  injecting_ = false;
  const int steps = std::max(dragFrames, 1);
  // With 12 frames, step 3 puts the pointer a quarter of the way. The minimum of 1 keeps the
  // division valid for a zero setting.
  for (int s = 1; s <= steps && !stopped_; ++s) {
    co_await plat::nextFrame();
    const float t = static_cast<float>(s) / static_cast<float>(steps);
    const plat::Vec2 p = from + (to - from) * t;
    input.moveAtWorld(plat::PointerKind::Touch, POINTER_ID, {p.x, p.y, 0});
  }
  // Hold still a few frames so the finger is seen at the drop point.
  for (int s = 0; s < 4 && !stopped_; ++s) {
    co_await plat::nextFrame();
    input.moveAtWorld(plat::PointerKind::Touch, POINTER_ID, {to.x, to.y, 0});
  }
  // Also reached when a takeover cuts the loops short, so the injected pointer does not stay
  // pressed.
  input.releaseAtWorld(plat::PointerKind::Touch, POINTER_ID, {to.x, to.y, 0});
}

plat::Task DragGameAutoPlayer::CPlay() {
  co_await plat::seconds(startDelay);
  bool missed = !missFirst;
  // The cap ends the run even if items keep flying back.
  for (int guard = 0; guard < 1000 && !stopped_; ++guard) {
    plat::Vec2 from, to;
    if (!NextMove(from, to)) {
      // Items may still be flying back or sliding into view.
      bool any = false;
      // Up to 30 frames are allowed for a move to turn up before the run counts as over.
      for (int wait = 0; wait < 30 && !any && !stopped_; ++wait) {
        co_await plat::nextFrame();
        any = NextMove(from, to);
      }
      if (!any) break;
    }
    if (!missed) {
      // Set before the drag so that the miss happens once. From (0, 0) to (5, 0) it drops at (2,
      // -1.2).
      missed = true;
      // A drop halfway, where nothing counts: the item flies back.
      co_await CDrag(from, from + (to - from) * 0.4f + plat::Vec2{0, -1.2f});
      co_await plat::seconds(pauseBetween);
      continue;
    }
    co_await CDrag(from, to);
    co_await plat::seconds(pauseBetween);
  }
  finished_ = !stopped_;
  if (finished_) plat::Log::info("DragGameAutoPlayer: every item is placed");
}

}  // namespace Nuvra::Module::Core
