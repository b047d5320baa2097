#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Ids.h"
#include "platform/core/Math.h"

namespace plat {

class Component;
class World;

// A named node of a scene: transform, active flags, components, children.
// Created and destroyed only through World.
class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  ObjectId id() const { return id_; }
  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  SceneId scene() const { return scene_; }
  // Free-form tag and layer for content that needs them.
  std::string tag;
  int layer = 0;

  // --- activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  // True from destroy() until the end-of-frame destruction.
  bool isDestroying() const { return destroying_; }

  // --- hierarchy
  SceneObject* parent() const;
  // keepWorld: the world pose stays as it was (the default), else the local pose does.
  void setParent(SceneObject* parent, bool keepWorld = true);
  const std::vector<ObjectId>& childIds() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  SceneObject* child(std::size_t i) const;
  // Path of child names separated by '/'; none when absent.
  SceneObject* find(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  SceneObject* root();
  // "Root/Child/Grandchild"
  std::string path() const;
  bool isDescendantOf(const SceneObject* other) const;

  // --- transform (2D world with a depth value z; rotation in degrees)
  Vec3 localPosition() const { return localPosition_; }
  // The setters are inline: tweens write thousands of them per frame.
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touchTransform();
  }
  Vec3 localEuler() const { return localEuler_; }
  void setLocalEuler(Vec3 e) {
    localEuler_ = e;
    touchTransform();
  }
  float localRotation() const { return localEuler_.z; }
  void setLocalRotation(float deg) { setLocalEuler({localEuler_.x, localEuler_.y, deg}); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    touchTransform();
  }
  Vec3 position() const { return parent_.isNone() ? localPosition_ : positionUnderParent(); }
  void setPosition(Vec3 p) {
    if (parent_.isNone()) setLocalPosition(p);
    else setPositionUnderParent(p);
  }
  float rotation() const;  // world z rotation in degrees
  void setRotation(float deg);
  Vec3 lossyScale() const;
  const Affine2& localToWorld() const;
  Affine2 worldToLocal() const { return localToWorld().inverse(); }
  Vec2 transformPoint(Vec2 local) const { return localToWorld().apply(local); }
  Vec2 inverseTransformPoint(Vec2 world) const { return worldToLocal().apply(world); }
  // Bumped whenever this object's world transform may have changed.
  std::uint32_t transformVersion() const { return transformVersion_; }
  // Moves on whenever any object's transform changes (any world): a reader
  // that saw the same value last time knows nothing moved since.
  static std::uint64_t transformEpoch() { return transformEpoch_; }

  // --- components
  const std::vector<Component*>& components() const { return components_; }
  template <class T, class... Args>
  T* add(Args&&... args);
  template <class T>
  T* get() const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  void getAll(std::vector<T*>& out) const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  template <class T>
  T* getInChildren(bool includeInactive = false) const;
  template <class T>
  void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* getInParent() const {
    for (const SceneObject* o = this; o; o = o->parent())
      if (auto* t = o->get<T>()) return t;
    return nullptr;
  }

 private:
  friend class World;
  friend class Component;
  SceneObject() = default;
  void markTransformDirty();
  void touchTransform() {
    worldDirty_ = true;
    ++transformVersion_;
    ++transformEpoch_;
    if (!children_.empty()) markChildrenDirty();
  }
  void markChildrenDirty();
  // Out of line, so the templates above need only this header.
  SceneObject* objectAt(ObjectId id) const;
  void attachComponent(std::unique_ptr<Component> c);
  Vec3 positionUnderParent() const;
  void setPositionUnderParent(Vec3 p);

  World* world_ = nullptr;
  ObjectId id_;
  std::string name_;
  SceneId scene_ = kNoScene;
  ObjectId parent_;
  std::vector<ObjectId> children_;
  std::vector<Component*> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;

  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  mutable Affine2 worldMatrix_{};
  mutable bool worldDirty_ = true;
  std::uint32_t transformVersion_ = 1;
  static inline std::uint64_t transformEpoch_ = 1;
};

// A reference to an object that reads as none once the object is destroyed.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const SceneObject* o) : id_(o ? o->id() : ObjectId{}) {}  // NOLINT: implicit by design
  explicit ObjectRef(ObjectId id) : id_(id) {}
  SceneObject* get() const;
  SceneObject* operator->() const { return get(); }
  SceneObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  bool operator==(const ObjectRef& o) const { return id_ == o.id_; }

 private:
  ObjectId id_;
};

// --- template definitions (here, with their declarations: a file that includes
// only this header must get them)

template <class T, class... Args>
T* SceneObject::add(Args&&... args) {
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  attachComponent(std::move(owned));
  return raw;
}

template <class T>
T* SceneObject::getInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy_)
    if (auto* t = get<T>()) return t;
  for (ObjectId id : children_)
    if (SceneObject* c = objectAt(id))
      if (auto* t = c->getInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void SceneObject::getAllInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  getAll<T>(out);
  for (ObjectId id : children_)
    if (SceneObject* c = objectAt(id)) c->getAllInChildren<T>(out, includeInactive);
}

}  // namespace plat
