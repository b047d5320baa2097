#pragma once
#include <memory>
#include <string>

#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeEvent.h"
#include "modules/native/NativeInterop.h"

namespace Nuvra::Module::Native {

// The bridge to the maker's plug-in class "com.nuvra.plugin.Util", reached
// through the native interop; the plug-in's messages to this object become
// NativeEvent events.
class AndroidManager : public NativeEvent, public INativeMessageBridge, public INativeMessageReceiver {
 public:
  static constexpr const char* PLUGIN_CLASS = "com.nuvra.plugin.Util";

  void Init();
  void UtilInit();

  void MoreApp(const std::string& identifier) override;
  void ShowAppPage(const std::string& identifier) override;
  void OpenWebView(const std::string& url) override;
  int GetVersionCode() override;
  void ShowYoutube(const std::string& url) override;
  void OpenWebAppView(const std::string& url) override;
  void ShowIntroVideo() override;

  // "OnIntroVideoFinished": raises introVideoEvent (the argument is ignored).
  bool ReceiveNativeMessage(const std::string& message, const std::string& argument) override;
  void OnIntroVideoFinished(const std::string& argument);

  bool HasPlugin() const { return _utilInstance != nullptr; }

 protected:
  void onCreate() override;
  // Native messages are handed over at the start of each frame's component step.
  void onFrame() override;

 private:
  NativeValue Call(const std::string& method, const NativeArgs& args = {});
  std::shared_ptr<NativeObject> _mainActivity;
  std::shared_ptr<NativeObject> _utilInstance;
};

}  // namespace Nuvra::Module::Native
