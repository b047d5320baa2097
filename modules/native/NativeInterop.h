#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace Nuvra::Module::Native {

class NativeObject;

// A value crossing into or out of native code: nothing, a whole number, a
// text or an object handle.
struct NativeValue {
  enum class Kind { None, Int, Text, Object };
  Kind kind = Kind::None;
  int number = 0;
  std::string text;
  std::shared_ptr<NativeObject> object;

  static NativeValue Int(int v) {
    NativeValue n;
    n.kind = Kind::Int;
    n.number = v;
    return n;
  }
  static NativeValue Text(std::string v) {
    NativeValue n;
    n.kind = Kind::Text;
    n.text = std::move(v);
    return n;
  }
  static NativeValue Of(std::shared_ptr<NativeObject> o) {
    NativeValue n;
    n.kind = o ? Kind::Object : Kind::None;
    n.object = std::move(o);
    return n;
  }
  bool isNone() const { return kind == Kind::None; }
};
using NativeArgs = std::vector<NativeValue>;

// An instance living on the native side; methods are called by name.
class NativeObject {
 public:
  virtual ~NativeObject() = default;
  virtual NativeValue Call(const std::string& method, const NativeArgs& args) = 0;
};

// A class of the native side: static methods and fields by name.
class NativeClass {
 public:
  virtual ~NativeClass() = default;
  virtual NativeValue CallStatic(const std::string& method, const NativeArgs& args) = 0;
  virtual NativeValue GetStatic(const std::string& field) { return {}; }
};

// Components that take named messages from native code (one text argument).
class INativeMessageReceiver {
 public:
  virtual ~INativeMessageReceiver() = default;
  // Returns whether the message name is one it handles.
  virtual bool ReceiveNativeMessage(const std::string& message, const std::string& argument) = 0;
};

// The app's side of native interop: classes looked up by name, and messages
// from native code queued (from any thread) and handed to the named scene
// object's receivers on the main thread.
class NativeInterop {
 public:
  // The host class whose static field "currentActivity" is the running screen.
  static constexpr const char* HOST_CLASS = "bramblecove.Host";

  static void RegisterClass(const std::string& name, std::shared_ptr<NativeClass> cls);
  static void UnregisterClass(const std::string& name);
  static bool HasClass(const std::string& name);
  // None when the class or member is unknown.
  static NativeValue CallStatic(const std::string& className, const std::string& method, const NativeArgs& args = {});
  static NativeValue GetStatic(const std::string& className, const std::string& field);

  static void SendMessage(const std::string& objectName, const std::string& message, const std::string& argument);
  // Hands queued messages to their objects; ones for a missing object are dropped.
  static void DeliverMessages(plat::World& world);
  static std::size_t PendingMessages();

  static void ResetForTests();
};

}  // namespace Nuvra::Module::Native
