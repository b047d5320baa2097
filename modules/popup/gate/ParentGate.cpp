#include "modules/popup/gate/ParentGate.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/core/GameManager.h"
#include "app/input/CustomUIButton.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"

namespace Nuvra::Module::Popup {
namespace {

// Shortest decimal form: 2 -> "2", 2.5 -> "2.5".
std::string shortest(float v) {
  char buf[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

}  // namespace

std::string ParentGate::InstructionText(Core::ELanguage language, int index) {
  const bool korean = language == Core::ELanguage::Korean;
  const std::string colored = std::string("<color=#") + COLOR_CODES[index] + ">" +
                              (korean ? COLOR_NAMES_KO[index] : COLOR_NAMES_EN[index]) + "</color>";
  const std::string secs = shortest(PRESS_TIME);
  if (korean) return "부모님 확인을 위해서\n" + colored + " 버튼을 " + secs + "초간 눌러주세요.";
  return "Press the " + colored + " Button for\n" + secs + " seconds to disable Kids Lock.";
}

std::string ParentGate::ShownText(Core::ELanguage language, int index) {
  return plat::stripMarkup(InstructionText(language, index));
}

std::string ParentGate::LockedText(Core::ELanguage language) {
  if (language == Core::ELanguage::Korean) return "잠시 뒤에\n다시 해 주세요.";
  return "Please wait a moment,\nthen try again.";
}

namespace {
plat::Ref<ParentGate>& current() {
  static plat::Ref<ParentGate> gate;
  return gate;
}
// Failed tries and the lock outlive one gate: closing it and opening another
// must not be a way round the lock.
struct GateLock {
  int fails = 0;
  double until = -1;  // the world's unscaled time
};
GateLock& gateLock() {
  static GateLock lock;
  return lock;
}
}  // namespace

void ParentGate::ResetForTests() {
  current() = {};
  gateLock() = {};
}

bool ParentGate::IsLocked() const { return world().time.unscaledTime < gateLock().until; }

ParentGate* ParentGate::Current() {
  ParentGate* g = current().get();
  return g && !g->_closed && !g->_passed && !g->object().isDestroying() ? g : nullptr;
}

void ParentGate::onEnable() {
  current() = plat::Ref<ParentGate>(this);
  if (_slots.empty())
    for (auto& b : btns) {
      auto* rect = b ? b->object().get<plat::UIRect>() : nullptr;
      _slots.push_back(rect ? rect->anchoredPosition() : plat::Vec2{});
    }
  SetCharge(0);
  _round = 0;
  NewTarget(false);
  if (IsLocked()) startSequence(CUnlock());
}

void ParentGate::onDestroy() {
  if (current().get() == this) current() = {};
}

void ParentGate::ShowInstruction() {
  if (text) text->setText(IsLocked() ? LockedText(Core::GameManager::Language())
                                  : ShownText(Core::GameManager::Language(), targetIndex));
}

void ParentGate::NewTarget(bool shuffle) {
  const int before = targetIndex;
  targetIndex = plat::Random::range(0, BUTTON_COUNT);
  // A new round asks for another colour, so one long press cannot pass twice.
  if (_round > 0 && targetIndex == before) targetIndex = (targetIndex + 1 + plat::Random::range(0, BUTTON_COUNT - 1)) % BUTTON_COUNT;
  if (shuffle && _slots.size() == btns.size()) {
    std::vector<plat::Vec2> places = _slots;
    for (std::size_t i = places.size(); i > 1; --i)
      std::swap(places[i - 1], places[static_cast<std::size_t>(plat::Random::range(0, static_cast<int>(i)))]);
    for (std::size_t i = 0; i < btns.size(); ++i)
      if (auto* rect = btns[i] ? btns[i]->object().get<plat::UIRect>() : nullptr) rect->setAnchoredPosition(places[i]);
  }
  ShowInstruction();
}

int ParentGate::ContactsDown() const {
  auto* events = world().service<plat::UIEventSystem>();
  return events ? events->pointersDown() : (_pressed ? 1 : 0);
}

void ParentGate::SetButtonScale(int btnIndex, float scale) {
  if (btnIndex < 0 || btnIndex >= static_cast<int>(btns.size()) || !btns[btnIndex]) return;
  btns[btnIndex]->object().setLocalScale({scale, scale, 1});
}

void ParentGate::OnButtonPressed(int btnIndex) {
  if (_closed || IsLocked()) return;
  // The only press that may count: one finger, nothing else down, on the named colour.
  if (_pressed || _liftIndex >= 0 || ContactsDown() > 1 || btnIndex != targetIndex) {
    Fail();
    return;
  }
  _pressed = true;
  _pressedIndex = btnIndex;
  SetButtonScale(btnIndex, 1.2f);
  _charging = startSequence(CCharge());
}

void ParentGate::OnButtonReleased(int btnIndex) {
  if (btnIndex == _liftIndex) {
    _liftIndex = -1;  // the finger of the round just passed
    return;
  }
  // Only the press that counted ends the hold: lifting a finger whose press
  // was ignored must not let a second button count.
  if (!_pressed || btnIndex != _pressedIndex) return;
  Fail();  // let go before the bar was full
}

void ParentGate::onPointerDown(const plat::UIPointerEvent&) {
  if (!_closed && !IsLocked()) Fail();
}

void ParentGate::Fail(bool stopCharge) {
  if (stopCharge) _charging.stop();
  if (_pressedIndex >= 0) SetButtonScale(_pressedIndex, 1.0f);
  _pressed = false;
  _pressedIndex = -1;
  _liftIndex = -1;
  _round = 0;
  SetCharge(0);
  if (++gateLock().fails >= FAILS_BEFORE_LOCK) {
    // Real time: a paused game must not keep the gate locked.
    gateLock().fails = 0;
    gateLock().until = world().time.unscaledTime + LOCK_SECONDS;
    startSequence(CUnlock());
  }
  NewTarget(true);
}

plat::Task ParentGate::CUnlock() {
  co_await plat::until([this] { return !IsLocked(); });
  ShowInstruction();
}

void ParentGate::SetCharge(float value) {
  // Kept here as well, so a gate without a slider still needs the full hold.
  if (slider) {
    slider->setValue(value);
    _charge = slider->value();
  } else {
    _charge = value < 0 ? 0 : (value > 1 ? 1 : value);
  }
}

plat::Task ParentGate::CCharge() {
  while (true) {
    if (ContactsDown() != 1) {
      // A second finger (or a palm) during the hold.
      Fail(false);
      co_return;
    }
    if (_charge >= 1.0f) {
      SetButtonScale(_pressedIndex, 1.0f);
      _pressed = false;
      _liftIndex = _pressedIndex;
      _pressedIndex = -1;
      if (++_round >= ROUNDS) {
        gateLock().fails = 0;
        _passed = true;  // its success may open a gate of its own
        onSuccess.raise();
        Close();
        co_return;
      }
      SetCharge(0);
      NewTarget(true);
      co_return;
    }
    // Only time after the press counts: the frame it came in ran before it.
    co_await plat::nextFrame();
    SetCharge(_charge + CHARGE_SPEED * world().time.deltaTime);
  }
}

void ParentGate::Close() {
  if (_closed) return;
  _closed = true;
  onClosed.raise();
  world().destroy(&object());
}

}  // namespace Nuvra::Module::Popup
