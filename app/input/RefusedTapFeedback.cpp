/*
 * Compares the button's state with the last one shown late in each frame, and changes the picture
 * only when it flips. Clicks are handled apart from that, reading the button's state at the moment
 * of the click.
 */
#include "app/input/RefusedTapFeedback.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UITweens.h"

namespace Nuvra::Module::Core {

void RefusedTapFeedback::onCreate() {
  button_ = plat::Ref<plat::Button>(object().get<plat::Button>());
  if (plat::Image* img = object().get<plat::Image>()) {
    image_ = plat::Ref<plat::Image>(img);
    // Kept from creation, so this picture returns whenever the button is switched on again.
    enabledSprite_ = img->picture;
  }
}

void RefusedTapFeedback::onLateFrame() {
  if (plat::Button* b = button_.get()) Show(b->isInteractable());
}

void RefusedTapFeedback::Show(bool interactable) {
  const int now = interactable ? 1 : 0;
  // shown_ starts at -1, which equals neither 0 nor 1, so the first call gets past this test.
  if (now == shown_) return;
  shown_ = now;
  plat::Image* img = image_.get();
  if (!img || !disabledSprite) return;
  img->setPicture(interactable ? enabledSprite_ : disabledSprite);
}

void RefusedTapFeedback::onPointerClick(const plat::UIPointerEvent& e) {
  plat::Button* b = button_.get();
  if (!e.isPrimary() || !b || b->isInteractable()) return;
  plat::SceneObject* self = &object();
  // A wiggle that always ends where the button stands.
  plat::killTweens(self, true);
  plat::punchPosition(self, {WIGGLE_DISTANCE, 0, 0}, WIGGLE_TIME, 8, 1).tag(self);
  onRefusedTap.raise();
}

}  // namespace Nuvra::Module::Core
