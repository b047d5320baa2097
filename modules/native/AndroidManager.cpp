/*
 * Passes the app's requests to a plug-in object by method name and turns that object's messages
 * into events. On creation, Init fetches the host's current screen and the plug-in instance
 * through NativeInterop, and UtilInit hands the first to the second. Later requests go through
 * Call, which needs that instance; without it they have no effect beyond a log line. The classes
 * must be registered before Init runs, because the lookup is not repeated afterwards.
 */
#include "modules/native/AndroidManager.h"

#include "modules/native/SystemBrowser.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Native {

using plat::Log;

namespace {
// Addresses reach the plug-in only when they are web addresses: a link from
// the server must not make the phone open a local file or run a script.
bool webAddressOrRefuse(const std::string& url) {
  if (SystemBrowser::IsWebAddress(url)) return true;
  Log::error("not a web address, not opened: " + url);
  return false;
}
}  // namespace

void AndroidManager::onCreate() {
  Log::info("AndroidManager Awake()");
  Init();
}

// The queue is shared by the whole process, so this also delivers messages meant for other
// objects.
void AndroidManager::onFrame() { NativeInterop::DeliverMessages(world()); }

void AndroidManager::Init() {
  Log::info("AndroidManager Init()");
  // An unregistered class gives a None value whose object is null, so both handles can be taken
  // without a check.
  _mainActivity = NativeInterop::GetStatic(NativeInterop::HOST_CLASS, "currentActivity").object;
  _utilInstance = NativeInterop::CallStatic(PLUGIN_CLASS, "getInstance").object;
  UtilInit();
}

void AndroidManager::UtilInit() {
  if (!_utilInstance) return;
  Log::info("UtilInit() Call native android-method Init");
  // If no screen was found, Of turns the null handle into a None value, and the plug-in still gets
  // one argument.
  Call("init", {NativeValue::Of(_mainActivity)});
}

NativeValue AndroidManager::Call(const std::string& method, const NativeArgs& args) {
  if (!_utilInstance) return {};
  // A std::exception from the plug-in ends here as a log line and a None result, which a caller
  // cannot tell from a method that returns nothing.
  try {
    return _utilInstance->Call(method, args);
  } catch (const std::exception& ex) {
    Log::error("native " + method + " failed: " + ex.what());
    return {};
  }
}

int AndroidManager::GetVersionCode() {
  int version = 0;
  if (_utilInstance) {
    Log::info("GetVersionCode() Call native android-method getVersion");
    NativeValue v = Call("getVersion");
    // A failed call or a non-integer answer counts as version 0, the same as having no plug-in.
    version = v.kind == NativeValue::Kind::Int ? v.number : 0;
  }
  Log::info("version : " + std::to_string(version));
  return version;
}

void AndroidManager::MoreApp(const std::string& identifier) {
  if (_utilInstance) Call("moreApp", {NativeValue::Text(identifier)});
}

void AndroidManager::ShowAppPage(const std::string& identifier) {
  if (_utilInstance) Call("showAppPage", {NativeValue::Text(identifier)});
}

void AndroidManager::OpenWebView(const std::string& url) {
  if (!_utilInstance) {
    Log::error("_utilInstance is Null");
    return;
  }
  if (webAddressOrRefuse(url)) Call("openWebView", {NativeValue::Text(url)});
}

void AndroidManager::ShowYoutube(const std::string& url) {
  if (_utilInstance && webAddressOrRefuse(url)) Call("showYoutube", {NativeValue::Text(url)});
}

void AndroidManager::OpenWebAppView(const std::string& url) {
  if (_utilInstance && webAddressOrRefuse(url)) Call("openWebAppView", {NativeValue::Text(url)});
}

void AndroidManager::ShowIntroVideo() {
  if (!_utilInstance) {
    Log::error("_utilInstance is Null");
    return;
  }
  Call("showIntroVideo");
}

bool AndroidManager::ReceiveNativeMessage(const std::string& message, const std::string& argument) {
  if (message == "OnIntroVideoFinished") {
    OnIntroVideoFinished(argument);
    return true;
  }
  // False tells DeliverMessages that this receiver did not know the name; it logs the message if
  // no other receiver takes it.
  return false;
}

void AndroidManager::OnIntroVideoFinished(const std::string&) { introVideoEvent.raise(); }

}  // namespace Nuvra::Module::Native
