#pragma once
#include <string>

#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeEvent.h"

namespace Nuvra::Module::Native {

// A bridge that only logs (web pages go to the system browser), for running
// without the plug-in. Asked for the intro video, it reports its end at once,
// since the intro waits for that before it moves on.
class DummyNativeManager : public NativeEvent, public INativeMessageBridge {
 public:
  void Init();
  void MoreApp(const std::string& id) override;
  void ShowAppPage(const std::string& id) override;
  void OpenWebView(const std::string& url) override;
  int GetVersionCode() override { return 0; }
  void ShowYoutube(const std::string& url) override;
  void OpenWebAppView(const std::string& url) override;
  void ShowIntroVideo() override;
  void PopupApp(const std::string& appId);
  void ReceiveMessageFromNative(const std::string& msg);

 protected:
  void onCreate() override;
};

}  // namespace Nuvra::Module::Native
