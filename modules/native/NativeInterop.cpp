/*
 * Keeps a table of native classes by name and a queue of messages, both in one State behind one
 * mutex. Static calls find their class under the lock and run it after the lock is released.
 * SendMessage only appends to the queue; DeliverMessages later takes the whole queue and offers
 * each message to the receivers on the named object.
 */
#include "modules/native/NativeInterop.h"

#include <map>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Nuvra::Module::Native {

namespace {

struct Message {
  std::string object, name, argument;
};

struct State {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<NativeClass>> classes;
  std::vector<Message> queue;
};

State& state() {
  static State s;
  return s;
}

// Returns a shared pointer, so the class outlives the call even if it is unregistered meanwhile.
// The lock ends here because the mutex is not recursive and a native method may call back into
// NativeInterop.
std::shared_ptr<NativeClass> findClass(const std::string& name) {
  std::lock_guard<std::mutex> lock(state().mutex);
  auto it = state().classes.find(name);
  return it == state().classes.end() ? nullptr : it->second;
}

}  // namespace

void NativeInterop::RegisterClass(const std::string& name, std::shared_ptr<NativeClass> cls) {
  std::lock_guard<std::mutex> lock(state().mutex);
  // Registering a name again replaces the earlier class.
  state().classes[name] = std::move(cls);
}

void NativeInterop::UnregisterClass(const std::string& name) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().classes.erase(name);
}

bool NativeInterop::HasClass(const std::string& name) { return findClass(name) != nullptr; }

NativeValue NativeInterop::CallStatic(const std::string& className, const std::string& method, const NativeArgs& args) {
  auto cls = findClass(className);
  return cls ? cls->CallStatic(method, args) : NativeValue{};
}

NativeValue NativeInterop::GetStatic(const std::string& className, const std::string& field) {
  auto cls = findClass(className);
  return cls ? cls->GetStatic(field) : NativeValue{};
}

void NativeInterop::SendMessage(const std::string& objectName, const std::string& message,
                                const std::string& argument) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().queue.push_back(Message{objectName, message, argument});
}

std::size_t NativeInterop::PendingMessages() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().queue.size();
}

void NativeInterop::DeliverMessages(plat::World& world) {
  std::vector<Message> batch;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (state().queue.empty()) return;
    // Swapping empties the queue and lets handlers run without the lock. If three messages are
    // waiting and a handler sends a fourth, three go out now and the fourth waits for the next
    // call.
    batch.swap(state().queue);
  }
  for (const Message& m : batch) {
    // Looked up for each message, since an earlier handler in the batch may have changed the
    // scene.
    plat::SceneObject* obj = world.findObject(m.object);
    if (!obj) continue;
    bool handled = false;
    // Copy: a handler may add or remove components.
    std::vector<plat::Component*> comps = obj->components();
    // The receiver call stands left of the ||, so every receiver gets the message even after one
    // has handled it.
    for (plat::Component* c : comps)
      if (auto* r = dynamic_cast<INativeMessageReceiver*>(c)) handled = r->ReceiveNativeMessage(m.name, m.argument) || handled;
    if (!handled) plat::Log::info("native message " + m.name + " has no handler on " + m.object);
  }
}

void NativeInterop::ResetForTests() {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().classes.clear();
  state().queue.clear();
}

}  // namespace Nuvra::Module::Native
