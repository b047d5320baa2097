#pragma once
#include "app/core/Singleton.h"

namespace Nuvra::Module::Server {

// The persistent-singleton base with a handle that is cleared when its
// component goes, so a later world (tests make many) never finds a stale one.
template <class T>
class ServerSingleton : public Core::PersistentSingleton<T> {
 public:
  static bool IsExist() { return ref().get() != nullptr; }
  static T* Instance() {
    if (T* t = ref().get()) return t;
    plat::World& w = plat::World::current();
    if (T* found = w.findComponent<T>()) {
      ref() = plat::Ref<T>(found);
      return found;
    }
    plat::SceneObject* obj = w.createInactiveObject("");
    T* created = obj->template add<T>();
    obj->setName(created->typeName());
    ref() = plat::Ref<T>(created);
    obj->setActive(true);
    return ref().get();
  }

 protected:
  void onCreate() override {
    Core::PersistentSingleton<T>::onCreate();
    if (!ref().get()) ref() = plat::Ref<T>(static_cast<T*>(this));
  }
  void onDestroy() override {
    if (ref().get() == static_cast<T*>(this)) ref() = {};
  }

 private:
  static plat::Ref<T>& ref() {
    static plat::Ref<T> r;
    return r;
  }
};

}  // namespace Nuvra::Module::Server
