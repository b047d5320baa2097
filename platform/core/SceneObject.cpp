/*
 * Maintains the tree of scene objects and works out world transforms from local ones. Parents and
 * children are held as ids and looked up through the world, so each lookup allows for an object
 * that is gone. World matrices are cached: a change marks the object and everything below it
 * dirty, and the next read rebuilds what it needs from the parent chain.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace plat {

SceneObject* SceneObject::parent() const { return world_->get(parent_); }

SceneObject* SceneObject::child(std::size_t i) const {
  return i < children_.size() ? world_->get(children_[i]) : nullptr;
}

// Each path part is matched against direct children, and the first child with that name wins.
// There is no backtracking: if two children are called "A" and only the second has a "B", "A/B"
// finds nothing. An empty path returns this object.
SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (ObjectId id : cur->children_) {
      SceneObject* c = world_->get(id);
      if (c && c->name_ == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

int SceneObject::siblingIndex() const {
  SceneObject* p = parent();
  const std::vector<ObjectId>* list = p ? &p->children_ : world_->rootListFor(scene_);
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), id_);
  return static_cast<int>(it - list->begin());
}

void SceneObject::setSiblingIndex(int index) {
  std::vector<ObjectId>* list = nullptr;
  if (SceneObject* p = parent()) list = &p->children_;
  else list = world_->rootListFor(scene_);
  if (!list) return;
  std::erase(*list, id_);
  // Clamped after the object is taken out, so the index counts only its siblings. Moving A to 2 in
  // A, B, C leaves B, C and inserts at the end: B, C, A.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, id_);
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (SceneObject* p = o->parent()) o = p;
  return o;
}

std::string SceneObject::path() const {
  std::string out = name_;
  for (SceneObject* p = parent(); p; p = p->parent()) out = p->name_ + "/" + out;
  return out;
}

// An object counts as its own descendant, which is also how setParent refuses to parent an object
// to itself.
bool SceneObject::isDescendantOf(const SceneObject* other) const {
  for (const SceneObject* p = this; p; p = p->parent())
    if (p == other) return true;
  return false;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent()) return;
  if (newParent && newParent->isDescendantOf(this)) return;  // would make a cycle
  // Read before detaching, because world rotation and scale are worked out along the old parent
  // chain.
  Vec3 worldPos = position();
  float worldRot = rotation();
  Vec3 worldScale = lossyScale();
  world_->detachFromParent(*this);
  if (newParent) {
    parent_ = newParent->id_;
    newParent->children_.push_back(id_);
    // A subtree lives in one scene, so all descendants move to the new parent's scene as well.
    if (newParent->scene_ != scene_) {
      std::vector<SceneObject*> stack{this};
      while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = newParent->scene_;
        for (ObjectId k : o->children_)
          if (SceneObject* ko = world_->get(k)) stack.push_back(ko);
      }
    }
  } else {
    parent_ = {};
    world_->rootListFor(scene_)->push_back(id_);
  }
  // The cached matrices of this subtree still include the old parent, so they are invalidated
  // before world values are restored.
  markTransformDirty();
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
    // Under a parent scale of almost zero, no local scale can restore the world scale, so it is
    // kept undivided. Otherwise a world scale of 3 under a parent scale of 2 gives 1.5.
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
    setLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  SceneObject* p = parent();
  world_->refreshActive(*this, p ? p->activeInHierarchy_ : true);
}

// Goes on through children that are already dirty, so every descendant's version rises with each
// change.
void SceneObject::markTransformDirty() {
  worldDirty_ = true;
  ++transformVersion_;
  ++transformEpoch_;
  markChildrenDirty();
}

void SceneObject::markChildrenDirty() {
  for (ObjectId k : children_)
    if (SceneObject* c = world_->get(k)) c->markTransformDirty();
}

const Affine2& SceneObject::localToWorld() const {
  if (worldDirty_) {
    Affine2 local = Affine2::trs(localPosition_.xy(), localEuler_.z, {localScale_.x, localScale_.y});
    SceneObject* p = parent();
    // The parent's call refreshes its own matrix first if that is dirty, and so on up to the root.
    worldMatrix_ = p ? p->localToWorld() * local : local;
    worldDirty_ = false;
  }
  return worldMatrix_;
}

Vec3 SceneObject::positionUnderParent() const {
  SceneObject* p = parent();
  if (!p) return localPosition_;
  Vec2 xy = p->localToWorld().apply(localPosition_.xy());
  // Depth is simply added, unaffected by the parent's scale or rotation: parent z 2 and local z 3
  // give 5.
  return {xy.x, xy.y, p->position().z + localPosition_.z};
}

void SceneObject::setPositionUnderParent(Vec3 wp) {
  SceneObject* p = parent();
  if (!p) {
    setLocalPosition(wp);
    return;
  }
  Vec2 local = p->worldToLocal().apply(wp.xy());
  setLocalPosition({local.x, local.y, wp.z - p->position().z});
}

// The sum is not wrapped, so 270 under 180 reads as 450.
float SceneObject::rotation() const {
  float r = localEuler_.z;
  for (SceneObject* p = parent(); p; p = p->parent()) r += p->localEuler_.z;
  return r;
}

void SceneObject::setRotation(float deg) {
  SceneObject* p = parent();
  setLocalRotation(p ? deg - p->rotation() : deg);
}

// Multiplies scales axis by axis and ignores rotations in between, so it is only approximate for a
// rotated object under an unevenly scaled parent.
Vec3 SceneObject::lossyScale() const {
  Vec3 s = localScale_;
  for (SceneObject* p = parent(); p; p = p->parent()) s = s.scaled(p->localScale_);
  return s;
}

}  // namespace plat
