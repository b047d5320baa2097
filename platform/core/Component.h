#pragma once
#include <string>
#include <string_view>

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ids.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"

namespace plat {

class SceneObject;
class World;

// Behaviour attached to a scene object. Hooks, in the order the world calls them
// (see platform/README.md): onCreate, onEnable, onStart, onFrame / onLateFrame,
// onDisable, onDestroy.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject& object() const { return *object_; }
  World& world() const;
  ComponentId id() const { return id_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, and its object is active in the hierarchy.
  bool isActiveAndEnabled() const { return running_; }
  bool isCreated() const { return created_; }

  // Type name with its namespace, "::" written as "." (for example "Nuvra.Module.Core.Util").
  std::string typeName() const;

  template <class T>
  T* get() const;

  // Runs the task at once up to its first wait; it then resumes each frame as
  // its waits allow and stops when this component is disabled or destroyed.
  SequenceRef startSequence(Task task);
  void stopAllSequences();

 protected:
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class World;
  friend class SceneObject;
  friend void tieToComponent(Component& owner, Connection connection);
  std::vector<Connection> connections_;  // handlers tied to this component's life
  SceneObject* object_ = nullptr;
  ComponentId id_;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool running_ = false;  // onEnable called and no onDisable since
  bool destroyed_ = false;
  int sequences_ = 0;
  std::uint32_t frameSlot_ = 0;  // index in the world's frame list while running
};

// The live component of an id in the current world, or none (out of line, so
// Ref needs only this header).
Component* liveComponent(ComponentId id);

// A reference to a component that reads as none once it is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const T* c) : id_(c ? static_cast<const Component*>(c)->id() : ComponentId{}) {}  // NOLINT
  T* get() const { return static_cast<T*>(liveComponent(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ComponentId id() const { return id_; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }

 private:
  ComponentId id_;
};

template <class T>
T* Component::get() const {
  return object_->get<T>();
}

}  // namespace plat
