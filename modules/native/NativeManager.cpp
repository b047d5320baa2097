/*
 * Creates the process's native message bridge on demand and keeps two views of the same component,
 * the bridge interface and the event hub, in one function-local static. Both getters run Init
 * again once the hub reference is empty, so a destroyed object is replaced on the next call. Init
 * alone reads the implementation kind and the desktop plug-in flag, so they must be set before the
 * first getter call and do not change a bridge that already exists.
 */
#include "modules/native/NativeManager.h"

#include "app/core/BuildSettings.h"
#include "modules/native/AndroidManager.h"
#include "modules/native/DesktopPlugin.h"
#include "modules/native/DummyNativeManager.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Native {

namespace {

struct State {
  INativeMessageBridge* bridge = nullptr;
  // Doubles as the liveness check for bridge: a raw pointer cannot show that its component was
  // destroyed, but this reference can.
  plat::Ref<Native::NativeEvent> event;
  NativeManager::Implementation kind = NativeManager::Implementation::Android;
  bool desktopPlugin = true;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

const std::string& NativeManager::APPLE_ID() { return Core::BuildSettings::Get().appleId; }

INativeMessageBridge* NativeManager::NativeBridge() {
  // The bridge is the hub's component: it goes when the hub's object goes.
  if (!state().bridge || !state().event) Init();
  return state().bridge;
}

Native::NativeEvent* NativeManager::NativeEvent() {
  if (!state().event) Init();
  return state().event.get();
}

void NativeManager::Init() {
  plat::World& w = plat::World::current();
  plat::SceneObject* obj = w.createInactiveObject("AndroidManager");
  w.keepAcrossScenes(obj);
  Native::NativeEvent* hub = nullptr;
  INativeMessageBridge* bridge = nullptr;
  if (state().kind == Implementation::Dummy) {
    auto* d = obj->add<DummyNativeManager>();
    hub = d;
    bridge = d;
  } else {
    // Comes before the component is activated, because activation connects to whatever plug-in is
    // registered by then.
    if (state().desktopPlugin && !NativeInterop::HasClass(AndroidManager::PLUGIN_CLASS)) DesktopPlugin::Register();
    auto* a = obj->add<AndroidManager>();
    hub = a;
    bridge = a;
  }
  // Stored before activation, so a getter called during the creation step finds them set and does
  // not enter Init again.
  state().event = plat::Ref<Native::NativeEvent>(hub);
  state().bridge = bridge;
  // Activating runs the component's creation step, which connects to the plug-in.
  obj->setActive(true);
}

void NativeManager::SetImplementation(Implementation kind) { state().kind = kind; }

void NativeManager::SetDesktopPluginEnabled(bool enabled) { state().desktopPlugin = enabled; }

void NativeManager::ReportIntroVideoFinished() {
  NativeInterop::SendMessage("AndroidManager", "OnIntroVideoFinished", "");
}

void NativeManager::ResetForTests() {
  state() = State{};
  NativeInterop::ResetForTests();
  DesktopPlugin::ResetForTests();
}

}  // namespace Nuvra::Module::Native
