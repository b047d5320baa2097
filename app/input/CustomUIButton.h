#pragma once
#include <cstdint>
#include <functional>

#include "app/input/UIButtonState.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace plat {
class AudioSource;
class Image;
}  // namespace plat

namespace Nuvra::Module::Core {

// The app's UI button: squeezes its image while pressed, plays the default
// button sound, refuses a press that follows the last accepted one within
// pressAllowElapsedMilliSec of wall-clock time, and reports press, release
// and completion (a release over the button that was pressed).
class CustomUIButton : public UIButtonState {
 public:
  static float INACTIVE_SIZE;
  static float ACTIVE_SIZE;
  static constexpr float SCALING_DURATION = 0.3f;
  static constexpr const char* BUTTON_SOUND = "PopupResources/Sound/DefaultButton";
  static constexpr const char* SOUND_OBJECT_NAME = "CustomUI Button Instance SoundSource";
  static constexpr const char* RAPID_TAP_LOG = "연타하지마세요";

  plat::Ref<plat::Image> scaleTarget;
  bool isBasedScale = false;
  bool once = false;
  bool Interactouble = true;
  float inactiveSize = INACTIVE_SIZE;
  float activeSize = ACTIVE_SIZE;

  plat::Event<> onPress;
  plat::Event<> onRelease;
  plat::Event<> onComplete;
  // Listeners wired by the scene's author; called after the code listeners.
  plat::Callbacks authorPress;
  plat::Callbacks authorRelease;
  plat::Callbacks authorComplete;

  bool PlayedOnce = false;
  int pressAllowElapsedMilliSec = 1000;

  // The engine audio source of the last button sound (none once it is gone).
  plat::Ref<plat::AudioSource> audioSource;

  void OnPointerEnter(const plat::UIPointerEvent& e) override;
  void OnPointerExit(const plat::UIPointerEvent& e) override;
  void OnPointerDown(const plat::UIPointerEvent& e) override;
  void OnPointerUp(const plat::UIPointerEvent& e) override;
  void OnComplete();

  bool IsPressed() const { return _isPressed; }
  bool IsEnter() const { return _isEnter; }
  plat::Vec2 OriginTargetSize() const { return _originTargetSize; }
  plat::Vec3 OriginTargetScale() const { return _originTargetScale; }

  static void ResetForTests();

 protected:
  void onCreate() override;
  void onEnable() override;

 private:
  void PlayButtonSound();
  void TakeOrigin();
  void ScaleTo(float factor);
  void Squeeze() { ScaleTo(activeSize); }
  // Back to the released look; the completion, if any, runs first.
  void Release(const std::function<void()>& completion);

  bool _isPressed = true;
  bool _isEnter = true;
  plat::Stopwatch sw;
  bool swRunning_ = false;
  plat::Vec2 _originTargetSize{};
  plat::Vec3 _originTargetScale{1, 1, 1};
  // Buttons made in code get their target after creation: taken on first use.
  bool originTaken_ = false;
  plat::Tween squeeze_;
};

}  // namespace Nuvra::Module::Core
