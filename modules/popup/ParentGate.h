#pragma once
#include <string>
#include <vector>

#include "app/core/ELanguage.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace plat {
class Slider;
class Text;
}  // namespace plat
namespace Nuvra::Module::Core {
class CustomUIButton;
}

namespace Nuvra::Module::Popup {

// A check that an adult is at the device: hold the button of the named colour
// for PRESS_TIME seconds of game time while a slider fills.
class ParentGate : public plat::Component {
 public:
  static constexpr float PRESS_TIME = 2.0f;
  static constexpr float CHARGE_SPEED = 1.0f / PRESS_TIME;
  static constexpr int BUTTON_COUNT = 3;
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
  // The instruction in the given language for a target colour.
  static std::string InstructionText(Core::ELanguage language, int targetIndex);

 protected:
  void onEnable() override;

 private:
  plat::Task CCharge();
  void SetButtonScale(int btnIndex, float scale);
  void SetCharge(float value);
  float _charge = 0;
  bool _pressed = false;
  // The button whose press was taken: releases of ignored presses are not counted.
  int _pressedIndex = -1;
  bool _closed = false;
};

}  // namespace Nuvra::Module::Popup
