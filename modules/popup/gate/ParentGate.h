#pragma once
#include <string>
#include <vector>

#include "app/core/ELanguage.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/ui/PointerHandlers.h"

namespace plat {
class Slider;
class Text;
}  // namespace plat
namespace Nuvra::Module::Core {
class CustomUIButton;
}

namespace Nuvra::Module::Popup {

// A check that an adult is at the device: hold the button of the named colour
// for PRESS_TIME seconds of game time while a slider fills, ROUNDS times with
// a new colour each round. Made so that a small child cannot pass it by
// chance: the name is written in the text's own colour (only the buttons show
// colours), exactly one finger may be down during a hold, any other press (a
// wrong button, a second finger, the backdrop) or an early release is a failed
// try that empties the bar and shuffles the colours, and FAILS_BEFORE_LOCK
// failed tries lock every gate for LOCK_SECONDS of real time.
// One gate is open at a time, drawn above everything else.
class ParentGate : public plat::Component, public plat::PointerDownHandler {
 public:
  static constexpr float PRESS_TIME = 2.0f;
  static constexpr float CHARGE_SPEED = 1.0f / PRESS_TIME;
  static constexpr int BUTTON_COUNT = 3;
  static constexpr int ROUNDS = 2;
  static constexpr int FAILS_BEFORE_LOCK = 3;
  static constexpr float LOCK_SECONDS = 10.0f;
  // Indexed like btns: yellow, red, green.
  static constexpr const char* COLOR_CODES[BUTTON_COUNT] = {"FFD300", "FF2841", "6DAF1A"};
  static constexpr const char* COLOR_NAMES_KO[BUTTON_COUNT] = {"노란색", "빨간색", "초록색"};
  static constexpr const char* COLOR_NAMES_EN[BUTTON_COUNT] = {"Yellow", "Red", "Green"};

  plat::Event<> onSuccess;
  // Whenever the gate closes, passed or not; at most once.
  plat::Event<> onClosed;
  plat::Ref<plat::Text> text;
  plat::Ref<plat::Slider> slider;
  std::vector<plat::Ref<Core::CustomUIButton>> btns;
  int targetIndex = 0;

  // Finger down and up on button btnIndex (wired by the template's author).
  void OnButtonPressed(int btnIndex);
  void OnButtonReleased(int btnIndex);
  void Close();

  bool IsPressed() const { return _pressed; }
  // Locked after FAILS_BEFORE_LOCK failed tries, for every gate of the process.
  bool IsLocked() const;
  static void ResetForTests();
  // Rounds passed so far (the gate opens after ROUNDS).
  int RoundsPassed() const { return _round; }
  // The instruction in the given language for a target colour, with the
  // colour mark-up on the name.
  static std::string InstructionText(Core::ELanguage language, int targetIndex);
  // What the gate shows: the instruction with the name in the text's colour,
  // so that the colour itself gives nothing away to a child who cannot read.
  static std::string ShownText(Core::ELanguage language, int targetIndex);
  static std::string LockedText(Core::ELanguage language);

  // The open gate, or none.
  static ParentGate* Current();

  // A press anywhere on the gate outside its buttons.
  void onPointerDown(const plat::UIPointerEvent& e) override;

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  plat::Task CCharge();
  plat::Task CUnlock();
  void SetButtonScale(int btnIndex, float scale);
  void SetCharge(float value);
  int ContactsDown() const;
  // A failed try: empty bar, new colours and target, maybe the lock.
  // stopCharge false: called from the charge step itself.
  void Fail(bool stopCharge = true);
  void NewTarget(bool shuffle);
  void ShowInstruction();
  float _charge = 0;
  bool _pressed = false;
  // The button whose press was taken: releases of ignored presses are not counted.
  int _pressedIndex = -1;
  bool _closed = false;
  bool _passed = false;
  int _round = 0;
  // After a round the finger that held it is still down: its release is no failure.
  int _liftIndex = -1;
  std::vector<plat::Vec2> _slots;  // the buttons' places, dealt out again on a shuffle
  plat::SequenceRef _charging;
};

}  // namespace Nuvra::Module::Popup
