#pragma once
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

// Scene-bound singleton base: the first component of T created in a scene
// wins; a later one takes its whole object down with it at once.
template <class T>
class Singleton : public plat::Component {
 public:
  static T* Instance() { return instanceRef().get(); }

 protected:
  // Subclasses that add creation work call this first and stop when
  // IsDuplicate() reads true.
  void onCreate() override {
    if (instanceRef().get() != nullptr) {
      // Taken out of the scene at once; the memory goes at the end of the
      // frame, so the subclass can still read IsDuplicate() safely.
      duplicate_ = true;
      world().destroy(&object());
      object().setActive(false);
      return;
    }
    instanceRef() = plat::Ref<T>(static_cast<T*>(this));
  }
  void onDestroy() override {
    if (instanceRef().get() == static_cast<T*>(this)) instanceRef() = {};
  }
  // True when onCreate found another instance and took this one's object down.
  bool IsDuplicate() const { return duplicate_; }

 private:
  static plat::Ref<T>& instanceRef() {
    static plat::Ref<T> ref;
    return ref;
  }
  bool duplicate_ = false;
};

// Process-wide singleton base: found or created on first access, kept across
// scene changes. Creation marks the object to survive; it neither registers
// nor destroys duplicates.
template <class T>
class PersistentSingleton : public plat::Component {
 public:
  static bool IsExist() { return instanceRef().get() != nullptr; }

  static T* Instance() {
    if (T* t = instanceRef().get()) return t;
    plat::World& w = plat::World::current();
    if (T* found = w.findComponent<T>()) {
      instanceRef() = plat::Ref<T>(found);
      return found;
    }
    plat::SceneObject* obj = w.createInactiveObject("");
    T* created = obj->add<T>();
    obj->setName(created->typeName());
    instanceRef() = plat::Ref<T>(created);
    obj->setActive(true);
    return instanceRef().get();
  }

 protected:
  // Subclasses that add creation work call this first.
  void onCreate() override { world().keepAcrossScenes(&object()); }

 private:
  static plat::Ref<T>& instanceRef() {
    static plat::Ref<T> ref;
    return ref;
  }
};

}  // namespace Nuvra::Module::Core
