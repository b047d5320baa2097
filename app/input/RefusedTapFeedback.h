#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"
#include "platform/ui/PointerHandlers.h"

namespace plat {
class Button;
class Image;
}  // namespace plat

namespace Nuvra::Module::Core {

// Beside a button that is sometimes off: while it is off its image shows
// `disabledSprite`, and a tap on it wiggles the button and raises
// onRefusedTap, so whoever switched it off can show why.
class RefusedTapFeedback : public plat::Component, public plat::PointerClickHandler {
 public:
  static constexpr float WIGGLE_TIME = 0.4f;
  static constexpr float WIGGLE_DISTANCE = 18;  // canvas units

  plat::Asset<plat::Picture> disabledSprite;
  plat::Event<> onRefusedTap;

  void onPointerClick(const plat::UIPointerEvent& e) override;

 protected:
  void onCreate() override;
  void onLateFrame() override;

 private:
  void Show(bool interactable);
  plat::Ref<plat::Button> button_;
  plat::Ref<plat::Image> image_;
  plat::Asset<plat::Picture> enabledSprite_;
  int shown_ = -1;  // -1 not yet, 0 off, 1 on
};

}  // namespace Nuvra::Module::Core
