#pragma once
#include <string>

namespace Nuvra::Module::Native {

// The phone's own services, as the app asks for them.
class INativeMessageBridge {
 public:
  virtual ~INativeMessageBridge() = default;
  virtual void MoreApp(const std::string& identifier) = 0;
  virtual void ShowAppPage(const std::string& identifier) = 0;
  virtual void OpenWebView(const std::string& url) = 0;
  virtual int GetVersionCode() = 0;
  virtual void ShowYoutube(const std::string& url) = 0;
  virtual void OpenWebAppView(const std::string& url) = 0;
  // Its end is reported through NativeEvent's introVideoEvent.
  virtual void ShowIntroVideo() = 0;
};

}  // namespace Nuvra::Module::Native
