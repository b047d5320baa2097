/*
 * Carries a button from press to completion. Pointer events set the enter and press flags, raise
 * the code events and then the author's callbacks, and drive a single size or scale tween.
 * Completion needs a release with both flags set. Listeners may destroy the button, so a Ref to
 * itself is checked before its members are used again. Each accepted press also asks for a sound,
 * which plays on an object of its own.
 */
#include "app/input/CustomUIButton.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Resources.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace Nuvra::Module::Core {

// Copied into inactiveSize and activeSize when a button is constructed, so a change here reaches
// only buttons made later.
float CustomUIButton::INACTIVE_SIZE = 1.0f;
float CustomUIButton::ACTIVE_SIZE = 0.8f;

void CustomUIButton::ResetForTests() {
  INACTIVE_SIZE = 1.0f;
  ACTIVE_SIZE = 0.8f;
}

namespace {

// Removes the button sound's object once the sound is over. Real time: the
// sound itself plays on while the game is paused.
class ButtonSoundLifetime : public plat::Component {
 public:
  float seconds = 1;

 protected:
  void onStart() override { startSequence(Run()); }

 private:
  plat::Task Run() {
    co_await plat::realSeconds(seconds);
    world().destroy(&object());
  }
};

}  // namespace

void CustomUIButton::onCreate() { TakeOrigin(); }

void CustomUIButton::TakeOrigin() {
  plat::Image* target = scaleTarget.get();
  // originTaken_ stays false without a target, so ScaleTo tries again at the next use.
  if (!target) return;
  originTaken_ = true;
  if (auto* rect = target->get<plat::UIRect>()) _originTargetSize = rect->sizeDelta();
  _originTargetScale = target->object().localScale();
}

// With once set, the button can complete one time per enabling, not one time in its life.
void CustomUIButton::onEnable() { PlayedOnce = false; }

void CustomUIButton::OnPointerEnter(const plat::UIPointerEvent&) {
  if (Interactouble) _isEnter = true;
}

void CustomUIButton::OnPointerExit(const plat::UIPointerEvent&) {
  if (!Interactouble) return;
  _isEnter = false;
  // The empty completion means that leaving the button restores its size without reporting
  // onComplete.
  if (_isPressed) Release({});
}

void CustomUIButton::OnPointerDown(const plat::UIPointerEvent&) {
  if (!Interactouble) return;
  // Time runs from the last accepted press, as a refused one does not restart the watch. With 1000
  // ms, presses at 0, 600 and 1100 ms are accepted, refused and accepted.
  if (swRunning_ && sw.elapsedMs() < pressAllowElapsedMilliSec) {
    plat::Log::info(RAPID_TAP_LOG);
    return;
  }
  sw.restart();
  swRunning_ = true;
  PlayButtonSound();
  const plat::Ref<CustomUIButton> self(this);
  onPress.raise();
  if (!self) return;
  authorPress.invoke();
  if (!self) return;
  _isPressed = true;
  if (_isEnter) Squeeze();
}

void CustomUIButton::OnPointerUp(const plat::UIPointerEvent&) {
  if (!Interactouble) return;
  const plat::Ref<CustomUIButton> self(this);
  onRelease.raise();
  if (!self) return;
  authorRelease.invoke();
  if (!self) return;
  if (_isEnter && _isPressed) {
    Release([this] { OnComplete(); });
    if (!self) return;
  }
  _isPressed = false;
}

void CustomUIButton::OnComplete() {
  if (once) {
    if (PlayedOnce) return;
    // Set before the listeners run, so a completion triggered from inside one of them is already
    // refused.
    PlayedOnce = true;
  }
  const plat::Ref<CustomUIButton> self(this);
  onComplete.raise();
  if (self) authorComplete.invoke();
}

void CustomUIButton::Release(const std::function<void()>& completion) {
  // The completion comes first, before the release animation.
  const plat::Ref<CustomUIButton> self(this);
  if (completion) completion();
  if (self) ScaleTo(inactiveSize);
}

// Both modes multiply the stored origin, not the present value, so interrupted squeezes do not add
// up: a 200 by 100 target at factor 0.8 always goes to 160 by 80.
void CustomUIButton::ScaleTo(float factor) {
  plat::Image* target = scaleTarget.get();
  if (!target) return;
  if (!originTaken_) TakeOrigin();
  // The previous squeeze gives way; killing it puts its pivot back first.
  squeeze_.kill();
  plat::SceneObject& obj = target->object();
  plat::UIRect* rect = target->get<plat::UIRect>();
  if (isBasedScale) {
    squeeze_ = plat::scaleTo(&obj, _originTargetScale * factor, SCALING_DURATION);
    if (rect) {
      // Read after the kill above; before it, this could be the temporary centre of the last
      // squeeze, which would then be restored as the original.
      const plat::Vec2 pivot = rect->pivot();
      rect->setPivot({0.5f, 0.5f});
      const plat::Ref<plat::UIRect> rectRef(rect);
      auto restore = [rectRef, pivot] {
        if (plat::UIRect* r = rectRef.get()) r->setPivot(pivot);
      };
      // Needed on both paths, as the tween may run to its end or be cut short by the next ScaleTo.
      squeeze_.onComplete(restore).onKill(restore);
    }
    return;
  }
  if (!rect) return;
  const plat::Vec2 to = _originTargetSize * factor;
  plat::TweenDef sizeTween;
  sizeTween.property = plat::TweenProperty::Custom;
  sizeTween.component = rect;
  sizeTween.channels = 2;
  sizeTween.mask = plat::kAxisX | plat::kAxisY;
  sizeTween.to[0] = to.x;
  sizeTween.to[1] = to.y;
  sizeTween.duration = SCALING_DURATION;
  // The target is stored as a Component pointer, so the void pointer must go back through
  // Component before the cast down to UIRect.
  sizeTween.get = [](void* t, float* out) {
    const plat::Vec2 s = static_cast<plat::UIRect*>(static_cast<plat::Component*>(t))->sizeDelta();
    out[0] = s.x;
    out[1] = s.y;
  };
  sizeTween.set = [](void* t, const float* v) {
    static_cast<plat::UIRect*>(static_cast<plat::Component*>(t))->setSizeDelta({v[0], v[1]});
  };
  squeeze_ = plat::tween_detail::start(plat::TweenSystem::of(world()), std::move(sizeTween), "CustomUIButton");
}

void CustomUIButton::PlayButtonSound() {
  if (!plat::Resources::exists<plat::AudioClip>(BUTTON_SOUND)) return;
  plat::Asset<plat::AudioClip> clip = plat::Resources::load<plat::AudioClip>(BUTTON_SOUND);
  if (!clip) return;
  // Created inactive so that both components are in place before the object is switched on.
  plat::SceneObject* obj = world().createInactiveObject(SOUND_OBJECT_NAME);
  auto* source = obj->add<plat::AudioSource>();
  auto* lifetime = obj->add<ButtonSoundLifetime>();
  obj->setActive(true);
  source->setClip(clip.shared());
  source->play();
  lifetime->seconds = source->length() + 1.0f;
  audioSource = source;
}

}  // namespace Nuvra::Module::Core
