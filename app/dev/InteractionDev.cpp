/*
 * Lets a person try drag, effects, sign, popup and gate, or plays through them itself when left
 * alone. Dropped items and buttons lead to the same handlers in both cases, because the self-play
 * works through injected pointer events and not direct calls. CSelfPlay runs the script, with
 * CDrag and Tap as its hands. injecting_ must be up during each injected press, or the raw
 * listener would take it for a person and set touched_, which ends the script.
 */
#include "app/dev/InteractionDev.h"

#include "app/core/GameManager.h"
#include "app/effects/NuvraEffect.h"
#include "app/effects/Sign.h"
#include "app/effects/SmoothSlider.h"
#include "app/input/CustomUIButton.h"
#include "app/input/DragController.h"
#include "modules/popup/lobby/Lobby.h"
#include "modules/popup/gate/ParentGate.h"
#include "modules/popup/keyed/Popup.h"
#include "modules/popup/keyed/PopupController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UIRect.h"

namespace Bramblecove {

using Nuvra::Module::Core::GameManager;

namespace {
// A finger id no person's touch uses on the desktop.
constexpr int kScriptFinger = 9;
}  // namespace

void InteractionDev::onEnable() {
  raw_ = plat::PointerInput::instance().raw.connect([this](plat::PointerPhase phase, const plat::PointerPtr&) {
    if (!injecting_ && phase == plat::PointerPhase::Press) touched_ = true;
  });
  // The drop handler is connected only when a drag controller was assigned; the rest of the screen
  // works without one.
  if (drag)
    drop_ = drag->itemDeSelected.connect([this](const Nuvra::Module::Core::DragEventData& d) {
      if (auto* c = d.dragObj.get()) OnDrop(c->object().position().xy());
    });
}

void InteractionDev::onDisable() {
  raw_.reset();
  drop_.reset();
}

void InteractionDev::onStart() {
  if (selfPlay) startSequence(CSelfPlay());
}

void InteractionDev::OnDrop(plat::Vec2 where) {
  Nuvra::NuvraEffect::Instance()->ShowBling(where, 1.2f, 1.7f, 0, 1);
  // Three drops add up to 1. The float literal matters, as an integer 1 / 3 would be 0.
  if (bar) bar->AddProgress(1.0f / 3, 0.3f);
}

void InteractionDev::ShowBling() { Nuvra::NuvraEffect::Instance()->ShowBling({0, 0}, 1.2f, 1.7f, 0, 1); }

void InteractionDev::ShowTwinkle() { Nuvra::NuvraEffect::Instance()->ShowTwinkleOnScreen(); }

void InteractionDev::ShowSign() {
  Nuvra::Module::Core::Sign* sign = Nuvra::Module::Core::Sign::CreateSignObject();
  if (!sign) return;
  // Shown longer than in a game so a person (and a screenshot) can see it.
  sign->showTime = 1.0f;
  if (plat::SceneObject* spot = signSpot.get()) sign->object().setPosition(spot->position());
}

// The pause has to be undone on both ways out: when the popup is destroyed, or in the catch block
// if getting it throws.
void InteractionDev::OpenQuitPopup() {
  GameManager::Instance()->Pause();
  try {
    auto* popup = Nuvra::Module::Popup::PopupController::Instance()->GetPopupByKey("game_quit");
    popup->SetButtonAction(0, [] { plat::Log::info("InteractionDev: quit confirmed (the dev scene stays)"); });
    popup->onPopupDestroyed.add([] {
      // The popup may be destroyed when no manager exists, so existence is asked before Instance
      // is used.
      if (GameManager::IsExist()) GameManager::Instance()->Resume();
    });
  } catch (const std::exception& e) {
    plat::Log::error(std::string("InteractionDev: ") + e.what());
    GameManager::Instance()->Resume();
  }
}

void InteractionDev::OpenParentGate() {
  Nuvra::Module::Popup::Lobby::CreateParentGate([] { plat::Log::info("InteractionDev: parent gate passed"); },
                                                [] { plat::Log::info("InteractionDev: parent gate closed"); });
}

namespace {
// For a UI element, takes the midpoint of two opposite corners: (0, 0) and (4, 2) give (2, 1).
// Anything without a UIRect uses its own position.
plat::Vec3 centreOf(const plat::SceneObject& element) {
  auto* rect = element.get<plat::UIRect>();
  if (!rect) return element.position();
  plat::Vec2 c[4];
  rect->worldCorners(c);
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0};
}
}  // namespace

void InteractionDev::Press(const plat::SceneObject& element) {
  plat::PointerInput::instance().pressAtWorld(plat::PointerKind::Touch, kScriptFinger, centreOf(element));
}

void InteractionDev::Release(const plat::SceneObject& element) {
  plat::PointerInput::instance().releaseAtWorld(plat::PointerKind::Touch, kScriptFinger, centreOf(element));
}

// Press and release happen in one go without a frame between them, with the flag held up across
// both.
void InteractionDev::Tap(const plat::SceneObject& element) {
  injecting_ = true;
  Press(element);
  Release(element);
  injecting_ = false;
}

// The flag is lowered before each wait, so a real press that arrives between frames is still
// noticed and ends the drag.
plat::Task InteractionDev::CDrag(plat::SceneObject* item, plat::Vec2 to) {
  auto& input = plat::PointerInput::instance();
  const plat::Vec3 from = item->position();
  injecting_ = true;
  input.pressAtWorld(plat::PointerKind::Touch, kScriptFinger, from);
  injecting_ = false;
  constexpr int kSteps = 20;
  for (int i = 1; i <= kSteps && !touched_; ++i) {
    co_await plat::nextFrame();
    // Going from x = -3.5 to 3.5, step 5 of 20 gives t = 0.25 and x = -1.75.
    const float t = static_cast<float>(i) / kSteps;
    injecting_ = true;
    input.moveAtWorld(plat::PointerKind::Touch, kScriptFinger,
                      {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0});
    injecting_ = false;
  }
  // A few still moves let the item close the last of the gap.
  for (int i = 0; i < 6 && !touched_; ++i) {
    co_await plat::nextFrame();
    injecting_ = true;
    input.moveAtWorld(plat::PointerKind::Touch, kScriptFinger, {to.x, to.y, 0});
    injecting_ = false;
  }
  // Runs after an interrupted drag too, so the script finger is not left down.
  injecting_ = true;
  input.releaseAtWorld(plat::PointerKind::Touch, kScriptFinger, {to.x, to.y, 0});
  injecting_ = false;
}

// A touch during the idle wait returns with selfPlayDone_ still false. A later touch only breaks
// the loops, so the end is reached and the flag becomes true.
plat::Task InteractionDev::CSelfPlay() {
  co_await plat::realSeconds(idleSeconds);
  if (touched_) co_return;
  selfPlaying_ = true;
  plat::Log::info("InteractionDev: nobody touched the screen, playing by itself");
  // Each item dragged across to the right side; every drop blings.
  if (drag) {
    // A copy, so changes to the controller's list during the waits cannot upset this loop.
    std::vector<plat::Ref<plat::Collider>> items = drag->draggableItems;
    float y = 2.0f;
    for (auto& item : items) {
      if (touched_) break;
      if (!item) continue;
      co_await CDrag(&item->object(), {3.5f, y});
      // The first three items land at heights 2, 0 and -2; an empty entry uses up no height.
      y -= 2.0f;
      co_await plat::realSeconds(0.5f);
    }
  }
  for (const plat::ObjectRef& b : scriptButtons) {
    if (touched_) break;
    if (plat::SceneObject* o = b.get()) Tap(*o);
    co_await plat::realSeconds(1.5f);
    if (touched_) break;
    // What a button opened is answered the way a person would.
    if (auto* popup = world().findComponent<Nuvra::Module::Popup::Popup>()) {
      // Button 1 is tapped because button 0 carries the confirm action in the quit popup. A popup
      // with fewer than two buttons is left open.
      if (popup->buttons.size() > 1 && popup->buttons[1]) Tap(popup->buttons[1]->object());
      co_await plat::realSeconds(0.5f);
    }
    if (auto* gate = world().findComponent<Nuvra::Module::Popup::ParentGate>()) {
      plat::ObjectRef target;
      // The index and the entry are both checked, and without a usable target the gate is not
      // answered.
      if (gate->targetIndex < static_cast<int>(gate->btns.size()) && gate->btns[gate->targetIndex])
        target = &gate->btns[gate->targetIndex]->object();
      if (target) {
        injecting_ = true;
        Press(*target);
        injecting_ = false;
        co_await plat::seconds(1.4f);
        injecting_ = true;
        // Released before the two seconds: the bar empties and the gate stays.
        if (target) Release(*target);
        injecting_ = false;
        co_await plat::realSeconds(0.5f);
        // Looked up afresh, since the gate found earlier may have gone during the waits.
        if (auto* g = world().findComponent<Nuvra::Module::Popup::ParentGate>()) g->Close();
      }
    }
  }
  selfPlaying_ = false;
  selfPlayDone_ = true;
}

}  // namespace Bramblecove
