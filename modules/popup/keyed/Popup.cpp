/*
 * Carries out what openers ask of a popup and turns the completion of any button into closing it.
 * Calls that take a button index share one checked lookup, so a wrong index ends in a log line and
 * no change, while calls on the main text do nothing when it is not set. Closing only asks for the
 * object's destruction; listeners hear of it from onDestroy.
 */
#include "modules/popup/keyed/Popup.h"

#include "app/input/CustomUIButton.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace Nuvra::Module::Popup {

// Valid indexes run from 0 to buttons.size() - 1: with two buttons, 2 is refused just like -1. An
// unset entry counts as no button, and what names the calling method in the log.
Core::CustomUIButton* Popup::button(int btnIndex, const char* what) const {
  if (btnIndex < 0 || btnIndex >= static_cast<int>(buttons.size()) || !buttons[btnIndex]) {
    plat::Log::error(std::string("Popup.") + what + ": no button " + std::to_string(btnIndex) + " on \"" +
                     object().name() + "\"");
    return nullptr;
  }
  return buttons[btnIndex].get();
}

void Popup::SetButtonAction(int btnIndex, std::function<void()> action) {
  if (!action) return;
  if (auto* b = button(btnIndex, "SetButtonAction")) b->onComplete.add(std::move(action));
}

void Popup::SetButtonText(int btnIndex, const std::string& text) {
  auto* b = button(btnIndex, "SetButtonText");
  if (!b) return;
  // Inactive captions count: a template may switch one on later.
  if (auto* t = b->object().getInChildren<plat::Text>(true)) t->setText(text);
}

void Popup::SetMainText(const std::string& text) {
  if (mainText) mainText->setText(text);
}

void Popup::SetMainTextFontSize(int fontSize) {
  if (mainText) mainText->fontSize = static_cast<float>(fontSize);
}

void Popup::SetSize(float width, float height) { SetSize(plat::Vec2{width, height}); }

void Popup::SetSize(plat::Vec2 size) {
  if (!mainText) return;
  // The frame is taken to be the direct parent of the main text, so a template that puts another
  // object between them would have that one resized.
  plat::SceneObject* frame = mainText->object().parent();
  if (!frame) return;
  if (auto* rect = frame->get<plat::UIRect>()) rect->setSizeWithCurrentAnchors(size);
}

void Popup::ClickButton(int btnIndex) {
  if (auto* b = button(btnIndex, "ClickButton")) b->OnComplete();
}

void Popup::ClosePopup() {
  // A second close while the object is already going must not ask for its destruction again.
  if (!object().isDestroying()) world().destroy(&object());
}

void Popup::SetScale(float) { plat::Log::error(NOT_IMPLEMENTED); }

void Popup::Start() {
  for (auto& b : buttons)
    if (b) b->onComplete.add([this] { ClosePopup(); });
}

void Popup::onDestroy() {
  if (destroyedRaised_) return;
  // Set before raising, so a listener that leads back here cannot raise the event twice.
  destroyedRaised_ = true;
  onPopupDestroyed.raise();
}

}  // namespace Nuvra::Module::Popup
