#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Picture.h"

namespace plat {
class Image;
class Text;
}  // namespace plat
namespace Nuvra::Module::Core {
class CustomUIButton;
}

namespace Nuvra::Module::Popup {

class PopupBase;
// What a popup's buttons report: the popup they belong to.
using PopupCallback = std::function<void(PopupBase*)>;
using Sprite = std::shared_ptr<plat::Picture>;

// Base of the server-driven popups kept on PopupManager's stack. Operations a
// kind does not support only log that it cannot do them.
class PopupBase : public plat::Component {
 public:
  int trackNumber = -1;
  bool canRewind = false;
  std::string inputedText;
  bool isAutoDestroy = true;
  bool isUpdateRefresh = true;
  plat::Ref<Core::CustomUIButton> exitButton;
  std::function<void()> onDestroyed;

  virtual void ResetPadding() {}
  virtual void SetTitleText(const std::string& contents);
  virtual void SetSubTitleText(const std::string& contents);
  virtual void SetSprite(const Sprite& sprite);
  virtual void AddListenerButton1(PopupCallback endCallback);
  virtual void AddListenerButton2(PopupCallback endCallback);
  virtual void AddListenerButton3(PopupCallback endCallback);
  virtual void SetButton1Text(const std::string& contents);
  virtual void SetButton2Text(const std::string& contents);
  virtual void SetButton3Text(const std::string& contents);
  virtual void SetExitButton(PopupCallback endCallback);

  void SetActiveExitButton(bool active);
  // The button keeps its place and still takes taps; only its picture goes.
  void HideExitButton();
  // The back key's way out: closes the top popup of the stack.
  void Close();

  // "{0} 은 ... 지정할 수 없습니다." with the object's name in place of {0}.
  std::string Warning(const char* pattern) const;

 protected:
  void onStart() override { Start(); }
  void onFrame() override;
  virtual void Start();
  void WarnUnsupported(const char* pattern) const;
  // A completed tap on button calls endCallback with this popup.
  void OnCompleteOf(Core::CustomUIButton* button, PopupCallback endCallback);
  // The layout both kinds share: the confirm button under the picture,
  // 20 units into its lower half, 160 units wider than its caption.
  static void PlaceConfirmButton(Core::CustomUIButton* button, plat::Text* caption, plat::Image* picture);
  // Shows the picture fitted into the picture's rectangle of the template
  // (keeping its shape) with the close button outside its top-right corner.
  void ShowSprite(plat::Image* image, const Sprite& sprite);

 private:
  plat::Vec2 frame_{};
  bool frameTaken_ = false;
};

}  // namespace Nuvra::Module::Popup
