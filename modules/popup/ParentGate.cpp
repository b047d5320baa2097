/*
 * Runs the hold-the-button check. Enabling the gate picks a random target, pressing that button
 * starts a sequence that fills the charge frame by frame, and releasing it stops the sequence and
 * empties the charge. One press is admitted at a time, tracked by _pressed and _pressedIndex. A
 * full charge raises onSuccess, then Close raises onClosed and destroys the object.
 */
#include "modules/popup/ParentGate.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/core/GameManager.h"
#include "app/input/CustomUIButton.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Nuvra::Module::Popup {
namespace {

// Shortest decimal form: 2 -> "2", 2.5 -> "2.5".
std::string shortest(float v) {
  char buf[32];
  // Tries more digits until the text reads back as the same float: 2.5 gives "2" with one digit,
  // which differs, then "2.5" with two. Nine digits are enough for any finite float.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

}  // namespace

// The index goes into the three-entry tables unchecked, so it must be 0 to 2.
std::string ParentGate::InstructionText(Core::ELanguage language, int index) {
  const bool korean = language == Core::ELanguage::Korean;
  const std::string colored = std::string("<color=#") + COLOR_CODES[index] + ">" +
                              (korean ? COLOR_NAMES_KO[index] : COLOR_NAMES_EN[index]) + "</color>";
  const std::string secs = shortest(PRESS_TIME);
  if (korean) return "부모님 확인을 위해서\n" + colored + " 버튼을 " + secs + "초간 눌러주세요.";
  return "Press the " + colored + " Button for\n" + secs + " seconds to disable Kids Lock.";
}

void ParentGate::onEnable() {
  SetCharge(0);
  targetIndex = plat::Random::range(0, BUTTON_COUNT);
  if (text) text->setText(InstructionText(Core::GameManager::Language(), targetIndex));
}

void ParentGate::SetButtonScale(int btnIndex, float scale) {
  if (btnIndex < 0 || btnIndex >= static_cast<int>(btns.size()) || !btns[btnIndex]) return;
  btns[btnIndex]->object().setLocalScale({scale, scale, 1});
}

void ParentGate::OnButtonPressed(int btnIndex) {
  // A wrong button takes the press too: it grows but charges nothing, and must be released before
  // the right one counts.
  if (_pressed || _closed) return;
  _pressed = true;
  _pressedIndex = btnIndex;
  SetButtonScale(btnIndex, 1.2f);
  if (btnIndex == targetIndex) startSequence(CCharge());
}

void ParentGate::OnButtonReleased(int btnIndex) {
  // Only the press that counted ends the hold: lifting a finger whose press
  // was ignored must not let a second button count.
  if (!_pressed || btnIndex != _pressedIndex) return;
  _pressed = false;
  _pressedIndex = -1;
  SetButtonScale(btnIndex, 1.0f);
  if (btnIndex == targetIndex) {
    stopAllSequences();
    SetCharge(0);
  }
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
    if (_charge >= 1.0f) {
      onSuccess.raise();
      Close();
      co_return;
    }
    // CHARGE_SPEED is 0.5 per second, so a frame of 0.02 seconds adds 0.01 and a full charge takes
    // about 100 frames. The check above sees it one frame later.
    SetCharge(_charge + CHARGE_SPEED * world().time.deltaTime);
    co_await plat::nextFrame();
  }
}

void ParentGate::Close() {
  if (_closed) return;
  // Set before the event, so a listener that calls Close again returns at once.
  _closed = true;
  onClosed.raise();
  world().destroy(&object());
}

}  // namespace Nuvra::Module::Popup
