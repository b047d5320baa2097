#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace plat {
class Text;
}
namespace Nuvra::Module::Core {
class CustomUIButton;
}

namespace Nuvra::Module::Popup {

// The component on every keyed popup: a main text inside a sizable frame and
// one or two captioned buttons. Every button closes the popup after the
// opener's actions, because openers attach theirs before the first frame.
class Popup : public plat::Component {
 public:
  // Raised once when the popup's object is destroyed, also by a scene change.
  plat::Event<> onPopupDestroyed;
  plat::Ref<plat::Text> mainText;
  std::vector<plat::Ref<Core::CustomUIButton>> buttons;

  void SetButtonAction(int btnIndex, std::function<void()> action);
  void SetButtonText(int btnIndex, const std::string& text);
  void SetMainText(const std::string& text);
  void SetMainTextFontSize(int fontSize);
  void SetSize(float width, float height);
  void SetSize(plat::Vec2 size);
  // Runs the button's click handlers as a tap would.
  void ClickButton(int btnIndex);
  void ClosePopup();
  // Declared for callers that want it; logs that it does nothing.
  void SetScale(float scale);

  static constexpr const char* NOT_IMPLEMENTED = "Popup.SetScale: not implemented";

 protected:
  void onStart() override { Start(); }
  void onDestroy() override;
  // The start step, once before the first frame. Overrides call this first.
  virtual void Start();

 private:
  Core::CustomUIButton* button(int btnIndex, const char* what) const;
  bool destroyedRaised_ = false;
};

}  // namespace Nuvra::Module::Popup
