/*
 * Checks how calls leave the native bridge and how messages come back. A test asks the manager for
 * the bridge, which makes a hub object, and the calls go on to a recording plug-in, to a captured
 * browser launcher or to the log. The manager, the interop registry and the launcher are shared by
 * the whole process, so a test picks its plug-in or implementation before it first asks for the
 * bridge. Messages sent back through the interop layer wait in a queue, and listeners run only
 * once a frame has been stepped.
 */
#include <memory>
#include <string>
#include <vector>

#include "app/core/BuildSettings.h"
#include "modules/native/AndroidManager.h"
#include "modules/native/DesktopPlugin.h"
#include "modules/native/DummyNativeManager.h"
#include "modules/native/NativeManager.h"
#include "modules/native/SystemBrowser.h"
#include "tests/testkit/Headless.h"

namespace {

using namespace Nuvra::Module::Native;

// Stands for the maker's phone plug-in: records every call it gets.
struct FakePlugin {
  // Keeps the first argument alone, as text and as a flag for an object; a call without arguments
  // leaves the text empty and the flag false.
  struct Call {
    std::string method;
    std::string text;
    bool objectArg = false;
  };
  // Static and instance calls share this one list, so an index also proves the order: getInstance
  // at 0, then init at 1.
  std::vector<Call> calls;
  int version = 42;

  // Plays two parts, the plug-in's single instance and the host's activity. The owner is a raw
  // pointer, so the fake must outlive its instances.
  struct Instance : NativeObject {
    FakePlugin* owner;
    explicit Instance(FakePlugin* o) : owner(o) {}
    NativeValue Call(const std::string& method, const NativeArgs& args) override {
      FakePlugin::Call c{method, {}, false};
      // Some calls carry no argument, and reading args[0] would then run past the end.
      if (!args.empty()) {
        c.text = args[0].text;
        c.objectArg = args[0].kind == NativeValue::Kind::Object;
      }
      owner->calls.push_back(c);
      if (method == "getVersion") return NativeValue::Int(owner->version);
      return {};
    }
  };
  struct Class : NativeClass {
    FakePlugin* owner;
    std::shared_ptr<Instance> instance;
    explicit Class(FakePlugin* o) : owner(o), instance(std::make_shared<Instance>(o)) {}
    // Hands out the same instance for each getInstance; other static methods are recorded too but
    // answer with an empty value.
    NativeValue CallStatic(const std::string& method, const NativeArgs&) override {
      // The prefix keeps a static call apart from an instance call of the same name.
      owner->calls.push_back({"static " + method, {}, false});
      return method == "getInstance" ? NativeValue::Of(instance) : NativeValue{};
    }
  };
  // Offers the activity as a static field, which gives the bridge an object it can pass to init.
  struct Host : NativeClass {
    std::shared_ptr<Instance> activity;
    NativeValue CallStatic(const std::string&, const NativeArgs&) override { return {}; }
    NativeValue GetStatic(const std::string& f) override {
      return f == "currentActivity" ? NativeValue::Of(activity) : NativeValue{};
    }
  };

  // Has to run before the bridge is first used, because the connection to the plug-in is made
  // then.
  void install() {
    NativeInterop::RegisterClass(AndroidManager::PLUGIN_CLASS, std::make_shared<Class>(this));
    auto host = std::make_shared<Host>();
    host->activity = std::make_shared<Instance>(this);
    NativeInterop::RegisterClass(NativeInterop::HOST_CLASS, host);
  }
  // The plug-in reporting the end of the intro video.
  static void finishIntro() { NativeInterop::SendMessage("AndroidManager", "OnIntroVideoFinished", "done"); }
};

class NativeBridgeTest : public testkit::HeadlessTest {
 protected:
  // The reset comes first, so a hub or setting left by an earlier test cannot answer for this one.
  // The launcher returns true as if a browser had opened, but only stores the arguments.
  NativeBridgeTest() {
    NativeManager::ResetForTests();
    Nuvra::Module::Core::BuildSettings::ResetForTests();
    SystemBrowser::SetLauncher([this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
  }
  // The launcher captures this fixture, so it must not stay installed once the fixture is gone.
  ~NativeBridgeTest() override {
    NativeManager::ResetForTests();
    SystemBrowser::ResetForTests();
  }
  // Counts hub components by the name of their object; the comparison adds 1 or 0. An object of
  // that name without a hub is not counted.
  std::size_t objectsNamed(const std::string& name) {
    std::vector<NativeEvent*> hubs;
    world().findComponents(hubs, true);
    std::size_t n = 0;
    for (auto* hub : hubs) n += hub->object().name() == name;
    return n;
  }
  FakePlugin plugin;
  std::vector<std::vector<std::string>> launched;
};

TEST_F(NativeBridgeTest, FirstUseMakesOnePersistentObjectThatConnectsToThePlugin) {
  plugin.install();
  NativeEvent* hub = NativeManager::NativeEvent();
  INativeMessageBridge* bridge = NativeManager::NativeBridge();
  ASSERT_NE(hub, nullptr);
  // Both accessors must lead to one object: the cast goes from the message interface across to the
  // hub class and compares addresses.
  EXPECT_EQ(dynamic_cast<NativeEvent*>(bridge), hub);
  EXPECT_EQ(objectsNamed("AndroidManager"), 1u);
  EXPECT_EQ(hub->object().scene(), plat::kPersistentScene);
  ASSERT_EQ(plugin.calls.size(), 2u);
  EXPECT_EQ(plugin.calls[0].method, "static getInstance");
  EXPECT_EQ(plugin.calls[1].method, "init");
  EXPECT_TRUE(plugin.calls[1].objectArg);
  const auto& lines = h.log().lines;
  // A fatal check, since the next three lines index the log directly.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "AndroidManager Awake()");
  EXPECT_EQ(lines[1].text, "AndroidManager Init()");
  EXPECT_EQ(lines[2].text, "UtilInit() Call native android-method Init");
  // A destroyed hub is made again on the next use.
  world().destroyImmediate(&hub->object());
  // Asking again is what makes the new hub, and the count of 1 shows that the destroyed one is
  // gone.
  EXPECT_NE(NativeManager::NativeBridge(), nullptr);
  EXPECT_EQ(objectsNamed("AndroidManager"), 1u);
}

TEST_F(NativeBridgeTest, OperationsReachThePluginByMethodName) {
  plugin.install();
  INativeMessageBridge* b = NativeManager::NativeBridge();
  // Drops getInstance and init from the record, so that index 0 is moreApp.
  plugin.calls.clear();
  b->MoreApp("com.a");
  b->ShowAppPage("com.b");
  b->OpenWebView("https://w");
  b->ShowYoutube("https://y");
  b->OpenWebAppView("https://v");
  b->ShowIntroVideo();
  // 42 is the fake's own version, so the number has travelled back from the plug-in.
  EXPECT_EQ(b->GetVersionCode(), 42);
  const std::vector<std::pair<std::string, std::string>> want = {
      {"moreApp", "com.a"},        {"showAppPage", "com.b"},      {"openWebView", "https://w"},
      {"showYoutube", "https://y"}, {"openWebAppView", "https://v"}, {"showIntroVideo", ""},
      {"getVersion", ""}};
  // Catches missing and extra calls, and keeps the loop below within the record.
  ASSERT_EQ(plugin.calls.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(plugin.calls[i].method, want[i].first);
    EXPECT_EQ(plugin.calls[i].text, want[i].second);
  }
  EXPECT_TRUE(h.log().contains("GetVersionCode() Call native android-method getVersion"));
  EXPECT_TRUE(h.log().contains("version : 42"));
  EXPECT_TRUE(launched.empty());  // the plug-in, not the desktop, handled them
  // Links that are not web addresses never reach the plug-in.
  plugin.calls.clear();
  b->OpenWebView("file:///data/secret");
  b->ShowYoutube("javascript:alert(1)");
  b->OpenWebAppView("intent://evil");
  EXPECT_TRUE(plugin.calls.empty());
  // One refusal is logged for each of the three addresses above.
  EXPECT_EQ(h.log().count("not a web address, not opened"), 3u);
}

TEST_F(NativeBridgeTest, WithoutAPluginOnlyTheWebViewAndIntroComplain) {
  // Without this switch a desktop plug-in would take the place of the missing phone plug-in.
  NativeManager::SetDesktopPluginEnabled(false);
  auto* am = dynamic_cast<AndroidManager*>(NativeManager::NativeBridge());
  ASSERT_NE(am, nullptr);
  EXPECT_FALSE(am->HasPlugin());
  EXPECT_FALSE(h.log().contains("UtilInit() Call native android-method Init"));
  am->MoreApp("x");
  am->ShowAppPage("x");
  am->ShowYoutube("https://y");
  am->OpenWebAppView("https://y");
  EXPECT_EQ(h.log().errorCount(), 0u);
  am->OpenWebView("https://w");
  am->ShowIntroVideo();
  // One line from OpenWebView and one from ShowIntroVideo; the four calls before them stay silent.
  EXPECT_EQ(h.log().count("_utilInstance is Null"), 2u);
  EXPECT_EQ(h.log().errorCount(), 2u);
  EXPECT_EQ(am->GetVersionCode(), 0);
  // The second request shows that the version is logged on each call, hence the count of 2.
  EXPECT_EQ(am->GetVersionCode(), 0);
  EXPECT_EQ(h.log().count("version : 0"), 2u);
}

TEST_F(NativeBridgeTest, IntroVideoMessageRaisesTheEventOnTheMainThreadsFrame) {
  plugin.install();
  NativeEvent* hub = NativeManager::NativeEvent();
  // No handler yet: the message does nothing.
  FakePlugin::finishIntro();
  // Uses up the first message while nobody listens; left in the queue, it would reach the listener
  // added next.
  h.stepFrames(1);
  int kept = 0, removed = 0;
  hub->AddIntroVideoListener([&] { ++kept; });
  auto token = hub->AddIntroVideoListener([&] { ++removed; });
  // The token names one listener, so the other must still be called.
  hub->RemoveIntroVideoListener(token);
  FakePlugin::finishIntro();
  EXPECT_EQ(kept, 0);  // delivered in the frame, not from the sender
  h.stepFrames(1);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(removed, 0);
  // Other messages and other objects' messages are not the intro's end.
  NativeInterop::SendMessage("AndroidManager", "OnSomethingElse", "");
  NativeInterop::SendMessage("Elsewhere", "OnIntroVideoFinished", "");
  h.stepFrames(1);
  EXPECT_EQ(kept, 1);
  // Messages that match no listener are taken off the queue as well, not kept for a later frame.
  EXPECT_EQ(NativeInterop::PendingMessages(), 0u);
}

// No plug-in is installed here, so the desktop one answers. Of the six calls, three reach the
// launcher.
TEST_F(NativeBridgeTest, DesktopPluginOpensOnlyWebAddressesByArgumentVector) {
  INativeMessageBridge* b = NativeManager::NativeBridge();
  b->OpenWebView("https://example.org/privacy?a=1&b=2");
  b->ShowYoutube("http://example.org/channel");
  b->OpenWebView("file:///etc/passwd");
  b->ShowYoutube("javascript:alert(1)");
  b->OpenWebView("https://x.org/;rm -rf ~");
  // The name becomes a query value, so its special characters are escaped: & to %26, = to %3D, <
  // to %3C and > to %3E.
  b->ShowAppPage("com.nuvra.sibling.one&x=<y>");
  ASSERT_EQ(launched.size(), 3u);
  // The address stays one whole argument, so its & needs no quoting.
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.org/privacy?a=1&b=2"}));
  EXPECT_EQ(launched[1], (std::vector<std::string>{"xdg-open", "http://example.org/channel"}));
  EXPECT_EQ(launched[2], (std::vector<std::string>{
                             "xdg-open", "http://127.0.0.1:8080/pages/store?id=com.nuvra.sibling.one%26x%3D%3Cy%3E"}));
  // The file address, the script address and the one with spaces in it.
  EXPECT_EQ(h.log().count("not a web address, not opened"), 3u);
  EXPECT_EQ(b->GetVersionCode(), Nuvra::Module::Core::BuildSettings::Get().versionCode);
}

TEST_F(NativeBridgeTest, DesktopIntroEndsAtOnceOrWhenTheSplashSaysSo) {
  NativeEvent* hub = NativeManager::NativeEvent();
  int ended = 0;
  hub->AddIntroVideoListener([&] { ++ended; });
  NativeManager::NativeBridge()->ShowIntroVideo();
  h.stepFrames(1);
  // With no splash set, the end is queued at once and arrives with the next frame.
  EXPECT_EQ(ended, 1);

  std::function<void()> finish;
  // Keeps the callback instead of calling it, so the test decides when the splash is over.
  DesktopPlugin::SetIntroSplash([&](std::function<void()> done) { finish = std::move(done); });
  NativeManager::NativeBridge()->ShowIntroVideo();
  h.stepFrames(3);
  // Three frames pass and the count stays at 1, so time alone does not end the intro.
  EXPECT_EQ(ended, 1);
  ASSERT_TRUE(finish);
  finish();
  h.stepFrames(1);
  EXPECT_EQ(ended, 2);
}

TEST_F(NativeBridgeTest, LoggingBridgeLogsEachOperationAndEndsTheIntroAtOnce) {
  // Chosen before the first use, so that the hub is made as the logging class.
  NativeManager::SetImplementation(NativeManager::Implementation::Dummy);
  auto* d = dynamic_cast<DummyNativeManager*>(NativeManager::NativeBridge());
  ASSERT_NE(d, nullptr);
  int ended = 0;
  d->AddIntroVideoListener([&] { ++ended; });
  d->MoreApp("m");
  d->ShowAppPage("s");
  d->OpenWebView("https://w");
  d->ShowYoutube("https://y");
  d->OpenWebAppView("https://v");
  d->ShowIntroVideo();
  d->PopupApp("7");
  d->ReceiveMessageFromNative("hi");
  EXPECT_EQ(d->GetVersionCode(), 0);
  // No frame was stepped, so this bridge calls the listener directly and not through the message
  // queue.
  EXPECT_EQ(ended, 1);
  const std::vector<std::string> want = {"DummyNativeManager Awake()",
                                         "DummyNativeManager Init()",
                                         "DummyNativeManager - MoreApp() m",
                                         "DummyNativeManager - ShowAppPage() s",
                                         "DummyNativeManager - OpenWebView() https://w",
                                         "DummyNativeManager - ShowYoutube(https://y)",
                                         "DummyNativeManager - OpenWebAppView(https://v)",
                                         "DummyNativeManager - ShowIntroVideo()",
                                         "DummyNativeManager - PopupApp(7)",
                                         "Dummy Native Manager - ReceiveMessageFromNative() hi"};
  std::vector<std::string> got;
  for (const auto& l : h.log().lines) got.push_back(l.text);
  // Comparing the whole log also proves that nothing else was written, for instance by
  // GetVersionCode.
  EXPECT_EQ(got, want);
  EXPECT_EQ(launched.size(), 2u);  // web view and channel in the browser
}

TEST(SystemBrowser, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
  struct Case {
    const char* url;
    bool web;
  };
  // The scheme may be in capitals but must be exactly http or https, a host must follow the
  // slashes, and a space or line break spoils the address wherever it stands.
  const Case cases[] = {
      {"https://a.b/c", true},   {"HTTP://A.B", true},       {"http://127.0.0.1:8080/x", true},
      {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"https://", false},
      {"http:///path", false},   {"https://a b", false},     {"https://a\n.b", false},
      {"", false},               {"ftp://a.b", false},       {" https://a.b", false},
      {"intent://x", false},     {"httpx://a", false},
  };
  // The address is printed on failure, since the rows share one line of code.
  for (const auto& c : cases) EXPECT_EQ(SystemBrowser::IsWebAddress(c.url), c.web) << c.url;
}

}  // namespace
