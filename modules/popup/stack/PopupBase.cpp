/*
 * Gives stacked popups their default behaviour and shared layout. A setter that a subclass does
 * not override logs that the popup lacks that part, so callers can treat all popups alike.
 * ShowSprite fits the picture first; PlaceConfirmButton then works from the resulting height, and
 * onFrame repeats it through ResetPadding while isUpdateRefresh is set.
 */
#include "modules/popup/stack/PopupBase.h"

#include <algorithm>

#include "app/input/CustomUIButton.h"
#include "modules/popup/stack/PopupManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace Nuvra::Module::Popup {

std::string PopupBase::Warning(const char* pattern) const {
  std::string text = pattern;
  // Only the first "{0}" is replaced, by the object's name; a pattern without one is returned
  // unchanged.
  const std::size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, object().name());
  return text;
}

void PopupBase::WarnUnsupported(const char* pattern) const { plat::Log::info(Warning(pattern)); }

void PopupBase::SetTitleText(const std::string&) { WarnUnsupported("{0} 은 TitleText를 지정할 수 없습니다."); }
void PopupBase::SetSubTitleText(const std::string&) { WarnUnsupported("{0} 은 SubTitleText를 지정할 수 없습니다."); }
void PopupBase::SetSprite(const Sprite&) { WarnUnsupported("{0} 은 Sprite를 지정할 수 없습니다."); }
void PopupBase::AddListenerButton1(PopupCallback) { WarnUnsupported("{0} 은 Button1 Callback을를 지정할 수 없습니다."); }
void PopupBase::AddListenerButton2(PopupCallback) { WarnUnsupported("{0} 은 Button2 Callback을를 지정할 수 없습니다."); }
void PopupBase::AddListenerButton3(PopupCallback) { WarnUnsupported("{0} 은 Button3 Callback을를 지정할 수 없습니다."); }
void PopupBase::SetButton1Text(const std::string&) { WarnUnsupported("{0} 은 Button1Text를 지정할 수 없습니다."); }
void PopupBase::SetButton2Text(const std::string&) { WarnUnsupported("{0} 은 Button2Text를 지정할 수 없습니다."); }
void PopupBase::SetButton3Text(const std::string&) { WarnUnsupported("{0} 은 Button3Text를 지정할 수 없습니다."); }
void PopupBase::SetExitButton(PopupCallback) { WarnUnsupported("{0} 은 SetExitButton 지정할 수 없습니다."); }

void PopupBase::SetActiveExitButton(bool active) {
  if (exitButton) exitButton->object().setActive(active);
}

void PopupBase::HideExitButton() {
  if (!exitButton) return;
  // Prefers the image that the button scales and falls back to the one on its own object. Only the
  // alpha changes, so the object stays active, unlike with SetActiveExitButton(false).
  plat::Image* image = exitButton->scaleTarget ? exitButton->scaleTarget.get() : exitButton->object().get<plat::Image>();
  if (image) image->setAlpha(0);
}

void PopupBase::Close() {
  if (PopupManager::IsExist()) PopupManager::Instance()->DestroyPopup();
}

void PopupBase::Start() {
  plat::Log::info(object().name());
  // Without isAutoDestroy, the exit button closes the popup only if a callback given to
  // SetExitButton does so.
  if (isAutoDestroy && exitButton) exitButton->onComplete.add([] {
    if (PopupManager::IsExist()) PopupManager::Instance()->DestroyPopup();
  });
}

void PopupBase::onFrame() {
  if (isUpdateRefresh) ResetPadding();
}

void PopupBase::OnCompleteOf(Core::CustomUIButton* button, PopupCallback endCallback) {
  // An empty callback is dropped here rather than called on a press.
  if (!button || !endCallback) return;
  button->onComplete.add(this, [this, endCallback] { endCallback(this); });
}

void PopupBase::PlaceConfirmButton(Core::CustomUIButton* button, plat::Text* caption, plat::Image* picture) {
  if (!button || !caption || !picture) return;
  plat::SceneObject& target = button->scaleTarget ? button->scaleTarget->object() : button->object();
  auto* b = target.get<plat::UIRect>();
  auto* c = caption->object().get<plat::UIRect>();
  auto* p = picture->object().get<plat::UIRect>();
  if (!b || !c || !p) return;
  const float h = b->size().y;
  // The button is as wide as its caption plus 160 in all: a caption of 200 gives 360. Its height
  // stays as it was.
  const float width = c->size().x + 160.0f;
  // This may run on every frame, so size and position are written only when they differ.
  if (b->size().x != width) b->setSizeWithCurrentAnchors({width, h});
  const plat::Vec2 at = b->anchoredPosition();
  // Half of both heights less 20, downwards: a button 100 high and a picture 400 high give -(50 +
  // 200 - 20) = -230.
  const float y = -(h * 0.5f + p->size().y * 0.5f - 20.0f);
  if (at.y != y) b->setAnchoredPosition({at.x, y});
}

void PopupBase::ShowSprite(plat::Image* image, const Sprite& sprite) {
  // No picture (a failed download): the popup shows without one.
  if (!image || !sprite) return;
  image->setPicture(plat::Asset<plat::Picture>(sprite, "downloaded"));
  auto* r = image->object().get<plat::UIRect>();
  if (!r) return;
  // The template's picture rectangle is the frame: a server's picture of any
  // size is fitted into it, keeping its shape, so the buttons stay on screen.
  if (!frameTaken_) {
    // Taken once, before the first resize; otherwise a second picture would be fitted into the
    // rectangle left by the first.
    frame_ = r->size();
    frameTaken_ = true;
  }
  const float w = static_cast<float>(sprite->width()), h = static_cast<float>(sprite->height());
  if (w > 0 && h > 0 && frame_.x > 0 && frame_.y > 0) {
    // The smaller ratio makes both sides fit. In a 600 by 800 frame, a 1200 by 800 picture gets
    // min(0.5, 1) = 0.5 and becomes 600 by 400; a 300 by 200 one is enlarged by 2 to the same
    // size.
    const float k = std::min(frame_.x / w, frame_.y / h);
    r->setSizeWithCurrentAnchors({w * k, h * k});
  }
  // The close button sits just outside the picture's top-right corner: never
  // on the picture, never on its confirm button below it.
  if (exitButton && &exitButton->object() != &image->object()) {
    // Adding size times pivot puts the button's left and bottom edges 8 beyond its anchor: 60 wide
    // with pivot 0.5 gives x = 38, and the left edge is at 38 - 30 = 8.
    if (auto* e = exitButton->object().get<plat::UIRect>())
      e->setAnchoredPosition({e->size().x * e->pivot().x + 8.0f, e->size().y * e->pivot().y + 8.0f});
  }
}

}  // namespace Nuvra::Module::Popup
