/*
 * Answers on the desktop the named calls that AndroidManager sends to its plug-in. Register puts
 * the classes into NativeInterop; AndroidManager then gets the DesktopUtil through getInstance and
 * the DesktopScreen through currentActivity. Register therefore has to run before
 * AndroidManager::Init. The splash function sits in one process-wide slot, read each time the
 * intro video is asked for.
 */
#include "modules/native/DesktopPlugin.h"

#include "app/core/BuildSettings.h"
#include "modules/native/AndroidManager.h"
#include "modules/native/NativeManager.h"
#include "modules/native/SystemBrowser.h"

namespace Nuvra::Module::Native {

namespace {

DesktopPlugin::IntroSplash& splash() {
  static DesktopPlugin::IntroSplash s;
  return s;
}

// A missing or non-text first argument reads as an empty string, so the branches below need not
// check the argument list.
std::string textArg(const NativeArgs& args) {
  return !args.empty() && args[0].kind == NativeValue::Kind::Text ? args[0].text : std::string();
}

class DesktopScreen : public NativeObject {
 public:
  NativeValue Call(const std::string&, const NativeArgs&) override { return {}; }
};

class DesktopUtil : public NativeObject {
 public:
  // Names without a branch, such as the "init" sent by UtilInit, fall through to a None result.
  NativeValue Call(const std::string& method, const NativeArgs& args) override {
    const auto& settings = Core::BuildSettings::Get();
    if (method == "getVersion") return NativeValue::Int(settings.versionCode);
    if (method == "moreApp" || method == "showAppPage") {
      SystemBrowser::Open(settings.StorePageUrl(textArg(args)));
    } else if (method == "openWebView" || method == "showYoutube" || method == "openWebAppView") {
      SystemBrowser::Open(textArg(args));
    } else if (method == "showIntroVideo") {
      // The callback captures nothing, so a splash may keep it and call it long after this call
      // has returned.
      auto done = [] { NativeManager::ReportIntroVideoFinished(); };
      if (splash())
        splash()(done);
      else
        done();
    }
    return {};
  }
};

class DesktopUtilClass : public NativeClass {
 public:
  NativeValue CallStatic(const std::string& method, const NativeArgs&) override {
    if (method == "getInstance") return NativeValue::Of(instance_);
    return {};
  }

 private:
  // Created once with the class, so repeated getInstance calls return the same object.
  std::shared_ptr<DesktopUtil> instance_ = std::make_shared<DesktopUtil>();
};

class DesktopHostClass : public NativeClass {
 public:
  NativeValue CallStatic(const std::string&, const NativeArgs&) override { return {}; }
  NativeValue GetStatic(const std::string& field) override {
    return field == "currentActivity" ? NativeValue::Of(screen_) : NativeValue{};
  }

 private:
  std::shared_ptr<DesktopScreen> screen_ = std::make_shared<DesktopScreen>();
};

}  // namespace

void DesktopPlugin::Register() {
  NativeInterop::RegisterClass(AndroidManager::PLUGIN_CLASS, std::make_shared<DesktopUtilClass>());
  // A host class registered earlier is kept, while the plug-in class above is replaced on each
  // call.
  if (!NativeInterop::HasClass(NativeInterop::HOST_CLASS))
    NativeInterop::RegisterClass(NativeInterop::HOST_CLASS, std::make_shared<DesktopHostClass>());
}

void DesktopPlugin::SetIntroSplash(IntroSplash s) { splash() = std::move(s); }

// Clears only the splash; the registered classes stay until NativeInterop::ResetForTests.
void DesktopPlugin::ResetForTests() { splash() = {}; }

}  // namespace Nuvra::Module::Native
