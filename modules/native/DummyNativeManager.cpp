/*
 * Serves the bridge requests with no lookup in NativeInterop and no state of its own. Requests are
 * written to the log; OpenWebView and ShowYoutube also pass their address to SystemBrowser, and
 * ShowIntroVideo raises the event inherited from NativeEvent.
 */
#include "modules/native/DummyNativeManager.h"

#include "modules/native/SystemBrowser.h"
#include "platform/core/Log.h"

namespace Nuvra::Module::Native {

using plat::Log;

void DummyNativeManager::onCreate() {
  Log::info("DummyNativeManager Awake()");
  Init();
}

void DummyNativeManager::Init() { Log::info("DummyNativeManager Init()"); }

void DummyNativeManager::MoreApp(const std::string& id) { Log::info("DummyNativeManager - MoreApp() " + id); }

void DummyNativeManager::ShowAppPage(const std::string& id) { Log::info("DummyNativeManager - ShowAppPage() " + id); }

void DummyNativeManager::OpenWebView(const std::string& url) {
  Log::info("DummyNativeManager - OpenWebView() " + url);
  SystemBrowser::Open(url);
}

void DummyNativeManager::ShowYoutube(const std::string& url) {
  Log::info("DummyNativeManager - ShowYoutube(" + url + ")");
  SystemBrowser::Open(url);
}

void DummyNativeManager::OpenWebAppView(const std::string& url) {
  Log::info("DummyNativeManager - OpenWebAppView(" + url + ")");
}

void DummyNativeManager::ShowIntroVideo() {
  Log::info("DummyNativeManager - ShowIntroVideo()");
  // Raised within the call itself, not on a later frame, so a listener has to be added before
  // ShowIntroVideo is called.
  introVideoEvent.raise();
}

void DummyNativeManager::PopupApp(const std::string& appId) {
  Log::info("DummyNativeManager - PopupApp(" + appId + ")");
}

// The class is no INativeMessageReceiver, so DeliverMessages does not come here.
void DummyNativeManager::ReceiveMessageFromNative(const std::string& msg) {
  Log::info("Dummy Native Manager - ReceiveMessageFromNative() " + msg);
}

}  // namespace Nuvra::Module::Native
