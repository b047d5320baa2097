/*
 * Runs the life of scene objects, their components and their coroutines. All three live in slot
 * tables, where an id pairs a slot index with a generation; freeing a slot changes the generation,
 * so old ids stop matching. Hooks may create, disable or destroy things, so the multi-step
 * operations carry ids across such calls and look them up again. A frame advances time, runs
 * pending starts, then onFrame, sequences, onLateFrame and queued destruction, with system
 * callbacks in between. A new world becomes the current one that refs and waits read, and hands
 * back to its predecessor when it ends.
 */
#include "platform/core/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "platform/core/Log.h"

namespace plat {
namespace {
World* g_current = nullptr;
// Generations are unique across the process, so an id kept from one world
// (tests make many) never names an object of another.
std::uint32_t g_generation = 0;
std::uint32_t nextGeneration() {
  // After 4294967295 the counter goes on with 1, so generation 0 is never handed out.
  if (++g_generation == 0) g_generation = 1;
  return g_generation;
}
}

// ---------------------------------------------------------------- World

World::World() : previous_(g_current) {
  g_current = this;
  scenes_.push_back(SceneEntry{SceneInfo{kPersistentScene, "Persistent", true}, {}});
  objects_.push_back({});  // index 0 unused so a zero id is never live
  components_.push_back({});
  sequences_.push_back({});
}

World::~World() {
  // Tear down scene by scene so components see their usual disable/destroy hooks.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
    // A copy, because destroyNow erases each root from the scene's own list.
    auto roots = it->roots;
    for (ObjectId id : roots)
      if (SceneObject* o = get(id)) destroyNow(*o);
  }
  // Destroys the coroutine frames that are left while g_current still points here, so destructors
  // of their locals can still reach this world.
  for (auto& s : sequences_) s.state.reset();
  if (g_current == this) g_current = previous_;
}

World& World::current() {
  if (!g_current) {
    Log::error("no world exists");
    std::abort();
  }
  return *g_current;
}
bool World::hasCurrent() { return g_current != nullptr; }

void World::reserve(std::size_t objects, std::size_t components, std::size_t sequences) {
  // One more than asked for, because slot 0 of each table is taken by the unused entry.
  objects_.reserve(objects + 1);
  components_.reserve(components + 1);
  sequences_.reserve(sequences + 1);
  frameList_.reserve(components);
  pendingStart_.reserve(components);
  startScratch_.reserve(components);
  destroyQueue_.reserve(objects);
  destroyComponentQueue_.reserve(components);
}

// The pointer leads into scenes_, so use it at once: adding or removing a scene may invalidate it.
std::vector<ObjectId>* World::rootListFor(SceneId id) {
  for (auto& s : scenes_)
    if (s.info.id == id) return &s.roots;
  return nullptr;
}

// Hooks need no call here, since a new object has no components yet; the flags are simply set. A
// child joins its parent's scene, even when another scene is active, and is active in the
// hierarchy only if the parent is too. A root goes to the active scene, and one is created if
// there is none.
SceneObject* World::newObject(std::string name, SceneObject* parent, bool active) {
  std::uint32_t index;
  if (!freeObjects_.empty()) {
    index = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(objects_.size());
    objects_.push_back({nullptr, nextGeneration()});
  }
  auto& slot = objects_[index];
  // Plain new, because the constructor is private: World is a friend, std::make_unique is not.
  slot.obj.reset(new SceneObject());
  SceneObject* o = slot.obj.get();
  o->world_ = this;
  o->id_ = ObjectId{{index, slot.generation}};
  o->name_ = std::move(name);
  o->activeSelf_ = active;
  ++liveObjects_;
  if (parent) {
    o->scene_ = parent->scene_;
    o->parent_ = parent->id_;
    parent->children_.push_back(o->id_);
    o->activeInHierarchy_ = active && parent->activeInHierarchy_;
  } else {
    if (activeScene_ == kNoScene) activeScene_ = createScene("Untitled");
    o->scene_ = activeScene_;
    rootListFor(activeScene_)->push_back(o->id_);
    o->activeInHierarchy_ = active;
  }
  return o;
}

SceneObject* World::createObject(std::string name, SceneObject* parent) { return newObject(std::move(name), parent, true); }
SceneObject* World::createInactiveObject(std::string name, SceneObject* parent) {
  return newObject(std::move(name), parent, false);
}

// Scans the slots in order, inactive objects included. With duplicate names the lowest slot wins,
// which need not be the oldest object because slots are reused.
SceneObject* World::findObject(std::string_view name) const {
  for (const auto& slot : objects_)
    if (slot.obj && !slot.obj->isDestroying() && slot.obj->name() == name) return slot.obj.get();
  return nullptr;
}

void World::attach(SceneObject& obj, std::unique_ptr<Component> owned) {
  std::uint32_t index;
  if (!freeComponents_.empty()) {
    index = freeComponents_.back();
    freeComponents_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(components_.size());
    components_.push_back({nullptr, nextGeneration()});
  }
  auto& slot = components_[index];
  Component* c = owned.get();
  slot.comp = std::move(owned);
  c->object_ = &obj;
  c->id_ = ComponentId{{index, slot.generation}};
  ++liveComponents_;
  obj.components_.push_back(c);
  // On an inactive object the component is just stored; refreshActive runs its onCreate when the
  // object first becomes active.
  if (obj.activeInHierarchy_ && !obj.destroying_) {
    ComponentId id = c->id_;
    createHook(*c);
    // onCreate may have destroyed the component, disabled it, deactivated the object, or already
    // enabled the component through setEnabled; each case is ruled out before enabling.
    if (get(id) && c->enabled_ && obj.activeInHierarchy_ && !c->running_) enableHook(*c);
  }
}

void World::createHook(Component& c) {
  if (c.created_) return;
  // Set before the call, so an onCreate that toggles its own enabled flag does not run a second
  // time.
  c.created_ = true;
  c.onCreate();
}

void World::enableHook(Component& c) {
  if (c.running_ || c.destroyed_) return;
  // All bookkeeping comes before onEnable, so a component that disables itself there is found in
  // its frame slot and taken out again.
  c.running_ = true;
  c.frameSlot_ = static_cast<std::uint32_t>(frameList_.size());
  frameList_.push_back(&c);
  if (!c.started_) pendingStart_.push_back(c.id_);
  c.onEnable();
}

void World::disableHook(Component& c) {
  if (!c.running_) return;
  c.running_ = false;
  if (c.frameSlot_ < frameList_.size() && frameList_[c.frameSlot_] == &c) {
    // The entry is blanked, not erased, because step() may be walking the list by index right now.
    // step() closes the gaps at the end of the frame.
    frameList_[c.frameSlot_] = nullptr;
    frameListDirty_ = true;
  }
  // Sequences stop before onDisable, and since running_ is already false, onDisable cannot start
  // new ones on this component.
  stopSequencesOf(c);
  c.onDisable();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Under an inactive object only the flag changes; refreshActive reads it once the object becomes
  // active.
  if (destroyed_ || !object_->activeInHierarchy_ || object_->destroying_) return;
  World& w = *object_->world_;
  if (enabled) {
    ComponentId id = id_;
    w.createHook(*this);
    if (w.get(id) && enabled_ && object_->activeInHierarchy_) w.enableHook(*this);
  } else {
    w.disableHook(*this);
  }
}

World& Component::world() const { return *object_->world_; }

std::string Component::typeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Turns each "::" into one dot and skips its second colon: "game::ui::Door" becomes
    // "game.ui.Door". A single colon is copied as it is.
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

SequenceRef Component::startSequence(Task task) { return object_->world_->startSequence(this, std::move(task)); }
void Component::stopAllSequences() { object_->world_->stopSequencesOf(*this); }

// Two passes over the subtree: first every object whose state flips gets its
// new activeInHierarchy (so a parent's onCreate already sees its children as
// active), then the hooks run in pre-order. Hooks may change the tree: each
// object is re-checked before its hooks run.
void World::refreshActive(SceneObject& obj, bool parentActive) {
  bool now = parentActive && obj.activeSelf_ && !obj.destroying_;
  if (now == obj.activeInHierarchy_) return;
  std::vector<ObjectId> flipped;
  collectFlips(obj, parentActive, flipped);
  std::vector<ComponentId> comps;
  for (ObjectId id : flipped) {
    SceneObject* o = get(id);
    // A hook that ran earlier in this loop may have destroyed the object or flipped it back. In
    // the second case the nested refreshActive has already run the matching hooks, so this pass
    // leaves the object alone.
    if (!o || o->activeInHierarchy_ != now) continue;
    comps.clear();
    // Ids are copied because hooks may add or remove components. One added to an active object
    // meanwhile gets its hooks from attach().
    for (Component* c : o->components_) comps.push_back(c->id_);
    for (ComponentId cid : comps) {
      Component* c = get(cid);
      if (!c) continue;
      o = get(id);
      if (!o || o->activeInHierarchy_ != now) break;
      if (now) {
        createHook(*c);
        if (get(cid) && c->enabled_ && o->activeInHierarchy_) enableHook(*c);
      } else {
        disableHook(*c);
      }
    }
  }
}

// Adds each object before its children, which gives the hooks their pre-order. Example: P is
// switched on, its child A has activeSelf_ true and its child B false. The list becomes P, A; B
// stays inactive, and nothing under it is visited.
void World::collectFlips(SceneObject& obj, bool parentActive, std::vector<ObjectId>& out) {
  bool now = parentActive && obj.activeSelf_ && !obj.destroying_;
  if (now == obj.activeInHierarchy_) return;  // its subtree follows it, so nothing below flips
  obj.activeInHierarchy_ = now;
  out.push_back(obj.id_);
  for (ObjectId kid : obj.children_)
    if (SceneObject* k = get(kid)) collectFlips(*k, now, out);
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  SceneObject* p = parent();
  // A root counts as having an active parent, so its own flag alone decides.
  world_->refreshActive(*this, p ? p->activeInHierarchy_ : true);
}

// ---------------------------------------------------------------- destruction

void World::destroy(SceneObject* obj) {
  if (!obj || obj->destroying_) return;
  obj->destroying_ = true;
  destroyQueue_.push_back(obj->id_);
}

// Sets no flag, so a component can be queued twice; the second entry then finds no live component
// and is dropped.
void World::destroy(Component* c) {
  if (!c || c->destroyed_) return;
  destroyComponentQueue_.push_back(c->id_);
}

void World::destroyImmediate(SceneObject* obj) {
  if (!obj) return;
  destroyNow(*obj);
}

void World::destroyImmediate(Component* c) {
  if (!c) return;
  destroyComponentNow(*c);
}

namespace {
// From the back: objects are mostly destroyed newest first, which makes this
// constant time instead of a walk over every sibling.
void eraseId(std::vector<ObjectId>& list, ObjectId id) {
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i] == id) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}
}  // namespace

void World::detachFromParent(SceneObject& obj) {
  if (SceneObject* p = get(obj.parent_)) {
    eraseId(p->children_, obj.id_);
  } else if (auto* roots = rootListFor(obj.scene_)) {
    eraseId(*roots, obj.id_);
  }
  obj.parent_ = {};
}

void World::destroyNow(SceneObject& obj) {
  ObjectId self = obj.id_;
  // Disable the subtree first (pre-order), so every component sees onDisable
  // while the whole tree still exists.
  obj.destroying_ = true;
  if (obj.activeInHierarchy_) {
    bool wasSelf = obj.activeSelf_;
    obj.activeSelf_ = false;
    obj.destroying_ = false;
    refreshActive(obj, true);
    // An onDisable hook may have destroyed this object itself, and then obj must not be touched
    // again.
    if (!get(self)) return;
    obj.activeSelf_ = wasSelf;
    obj.destroying_ = true;
  }
  releaseObjectTree(obj);
}

// Post-order: children's onDestroy run before their parent's. Children leave
// their dying parent's list in one sweep, not one erase each.
void World::releaseObjectTree(SceneObject& obj, bool detach) {
  ObjectId self = obj.id_;
  obj.destroying_ = true;
  // A copy, because hooks run during the recursion and may change the child list.
  std::vector<ObjectId> kids = obj.children_;
  for (ObjectId kid : kids) {
    SceneObject* k = get(kid);
    // A hook may have moved the child to another parent since the copy was taken. It is still
    // destroyed, but must then erase itself from the new parent's list, which the sweep below does
    // not cover.
    if (k && k->parent_ == self) releaseObjectTree(*k, false);
    else if (k) releaseObjectTree(*k, true);
  }
  if (!get(self)) return;
  std::erase_if(obj.children_, [this](ObjectId k) { return get(k) == nullptr; });
  std::vector<ComponentId> comps;
  for (Component* c : obj.components_) comps.push_back(c->id_);
  for (ComponentId cid : comps) {
    Component* c = get(cid);
    if (!c) continue;
    disableHook(*c);
    // Set before onDestroy, so that enableHook and destroyComponentNow refuse the component from
    // here on. A component that was never active had no onCreate and so gets no onDestroy.
    c->destroyed_ = true;
    if (c->created_) c->onDestroy();
  }
  if (!get(self)) return;
  if (detach) detachFromParent(obj);
  // Memory is freed in a second loop, after every onDestroy of this object has run, so one
  // component can still reach its siblings from that hook. The generation check skips slots that a
  // hook has freed or that now hold something else.
  for (ComponentId cid : comps) {
    if (cid.index >= components_.size()) continue;
    auto& slot = components_[cid.index];
    if (slot.generation != cid.generation || !slot.comp) continue;
    slot.comp.reset();
    slot.generation = nextGeneration();
    freeComponents_.push_back(cid.index);
    --liveComponents_;
  }
  auto& slot = objects_[self.index];
  slot.obj.reset();
  // The new generation makes ids that are still held elsewhere stale, even after the slot is
  // reused.
  slot.generation = nextGeneration();
  freeObjects_.push_back(self.index);
  --liveObjects_;
}

void World::destroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  ComponentId cid = c.id_;
  disableHook(c);
  c.destroyed_ = true;
  if (c.created_) c.onDestroy();
  // onDestroy may have destroyed the whole object and this component with it, so c is not used
  // again before the lookup.
  Component* live = get(cid);
  if (!live) return;
  std::erase(live->object_->components_, live);
  auto& slot = components_[cid.index];
  slot.comp.reset();
  slot.generation = nextGeneration();
  freeComponents_.push_back(cid.index);
  --liveComponents_;
}

void World::processDestroys() {
  // Destruction may queue more destruction; drain until quiet.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    // Queued components go before the next object, newest first, and the check repeats each round.
    // Components queued by one object's hooks are therefore gone before the following object is
    // destroyed.
    if (!destroyComponentQueue_.empty()) {
      ComponentId cid = destroyComponentQueue_.back();
      destroyComponentQueue_.pop_back();
      if (Component* c = get(cid)) destroyComponentNow(*c);
      continue;
    }
    ObjectId id = destroyQueue_.back();
    destroyQueue_.pop_back();
    if (SceneObject* o = get(id)) destroyNow(*o);
  }
}

// ---------------------------------------------------------------- scenes

SceneId World::createScene(std::string name) {
  SceneId id = nextSceneId_++;
  scenes_.push_back(SceneEntry{SceneInfo{id, std::move(name), true}, {}});
  if (activeScene_ == kNoScene) activeScene_ = id;
  return id;
}

void World::setActiveScene(SceneId id) {
  if (scene(id)) activeScene_ = id;
}

const SceneInfo* World::scene(SceneId id) const {
  for (const auto& s : scenes_)
    if (s.info.id == id) return &s.info;
  return nullptr;
}

std::vector<SceneId> World::loadedScenes() const {
  std::vector<SceneId> out;
  for (const auto& s : scenes_)
    if (s.info.id != kPersistentScene) out.push_back(s.info.id);
  return out;
}

std::vector<SceneObject*> World::rootObjects(SceneId id) const {
  std::vector<SceneObject*> out;
  for (const auto& s : scenes_)
    if (s.info.id == id)
      for (ObjectId r : s.roots)
        if (SceneObject* o = get(r)) out.push_back(o);
  return out;
}

void World::unloadScene(SceneId id) {
  if (id == kPersistentScene) return;
  auto* roots = rootListFor(id);
  if (!roots) return;
  // Taken out first: each root then leaves an empty list instead of erasing itself.
  std::vector<ObjectId> copy;
  copy.swap(*roots);
  for (ObjectId r : copy)
    if (SceneObject* o = get(r)) destroyNow(*o);
  SceneInfo info;
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
    if (it->info.id == id) {
      info = it->info;
      info.loaded = false;
      scenes_.erase(it);
      break;
    }
  }
  // The persistent scene is pushed first and never unloaded, so a size above 1 means that another
  // scene is left. The one added last becomes active; otherwise kNoScene makes the next new root
  // create a scene.
  if (activeScene_ == id) activeScene_ = scenes_.size() > 1 ? scenes_.back().info.id : kNoScene;
  // Listeners run after the entry is removed, so scene(id) already returns null for them. The
  // event carries a copy with loaded set to false.
  for (WorldSystem* s : systems_) s->onSceneUnloaded(*this, id);
  sceneUnloaded.raise(info);
}

void World::announceLoaded(SceneId id) {
  if (const SceneInfo* info = scene(id)) {
    // A copy, because a handler may create or unload scenes and so move or remove the entry.
    SceneInfo copy = *info;
    sceneLoaded.raise(copy);
  }
}

// Keeps the whole tree that obj belongs to, starting at its root, because an object shares the
// scene of its parent.
void World::keepAcrossScenes(SceneObject* obj) {
  if (!obj) return;
  SceneObject* r = obj->root();
  if (r->scene_ == kPersistentScene) return;
  if (auto* roots = rootListFor(r->scene_)) std::erase(*roots, r->id_);
  rootListFor(kPersistentScene)->push_back(r->id_);
  std::vector<SceneObject*> stack{r};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->scene_ = kPersistentScene;
    for (ObjectId k : o->children_)
      if (SceneObject* ko = get(k)) stack.push_back(ko);
  }
}

// ---------------------------------------------------------------- frame

void World::addSystem(WorldSystem* system) {
  // Only the pointer is stored, so a system must be removed before it is destroyed. Systems of
  // equal order run in the order they were added.
  systems_.push_back(system);
  std::stable_sort(systems_.begin(), systems_.end(), [](auto* a, auto* b) { return a->order < b->order; });
}
void World::removeSystem(WorldSystem* system) { std::erase(systems_, system); }

void World::runPendingStarts() {
  while (!pendingStart_.empty()) {
    startScratch_.clear();
    // Swapping lets onStart enable further components, which go into pendingStart_ for the next
    // round, without disturbing this loop. Both buffers also keep their capacity from frame to
    // frame.
    startScratch_.swap(pendingStart_);
    for (ComponentId id : startScratch_) {
      Component* c = get(id);
      // A component switched off and on before its start is listed twice, and started_ stops the
      // second call. One that is off now is dropped, and enableHook lists it again later.
      if (!c || c->started_ || !c->running_) continue;
      c->started_ = true;
      c->onStart();
    }
  }
}

void World::step(float dt) {
  time.advance(dt);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->beforeFrame(*this);
  runPendingStarts();
  // The count is fixed before the loop, so components enabled during onFrame get their first
  // onFrame in the next frame. Indexing, unlike iterators, survives growth of the list. The
  // started_ test also holds back those whose onStart has not run.
  const std::size_t n = frameList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = frameList_[i];
    if (c && c->running_ && c->started_) c->onFrame();
  }
  stepSequences();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterFrame(*this);
  const std::size_t m = frameList_.size();
  for (std::size_t i = 0; i < m; ++i) {
    Component* c = frameList_[i];
    if (c && c->running_ && c->started_) c->onLateFrame();
  }
  processDestroys();
  if (frameListDirty_) {
    // Closes the gaps in place and keeps the order: [A, null, B] becomes [A, B], with B's
    // frameSlot_ going from 2 to 1. That slot must stay right, because disableHook uses it to find
    // the entry.
    std::size_t kept = 0;
    for (Component* c : frameList_) {
      if (!c) continue;
      c->frameSlot_ = static_cast<std::uint32_t>(kept);
      frameList_[kept++] = c;
    }
    frameList_.resize(kept);
    frameListDirty_ = false;
  }
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->endOfFrame(*this);
}

// ---------------------------------------------------------------- sequences

co::coroutine_handle<> Task::await_suspend(Handle parent) noexcept {
  // The awaited task shares its parent's SequenceState, so its own waits land in the same table
  // entry. Returning h_ runs the task at once; when it finishes, its final awaiter resumes the
  // parent through continuation.
  h_.promise().state = parent.promise().state;
  h_.promise().continuation = parent;
  return h_;
}

void NextFrame::await_suspend(Task::Handle h) const noexcept {
  SequenceState* s = h.promise().state;
  // The innermost coroutine is stored, so the next resume goes straight to it and not through the
  // root.
  s->current = h;
  s->wait = WaitKind::NextFrame;
  s->frame = World::current().time.frameCount;
}

void WaitSeconds::await_suspend(Task::Handle h) const noexcept {
  SequenceState* s = h.promise().state;
  const Time& t = World::current().time;
  s->current = h;
  s->wait = unscaled ? WaitKind::UnscaledUntil : WaitKind::ScaledUntil;
  s->until = (unscaled ? t.unscaledTime : t.time) + seconds;
  // The frame is kept as well, so even a wait of 0 seconds lasts until the next frame.
  s->frame = t.frameCount;
}

void WaitUntil::await_suspend(Task::Handle h) {
  SequenceState* s = h.promise().state;
  s->current = h;
  s->wait = WaitKind::Condition;
  s->condition = std::move(condition);
}

SequenceRef World::startSequence(Component* owner, Task task) {
  if (!task.valid()) return {};
  // Disabling a component stops its sequences, so one that is off may not start any.
  if (owner && !owner->running_) {
    Log::error("a sequence cannot start on a disabled component: " + owner->typeName());
    return {};
  }
  std::uint32_t index;
  if (!freeSequences_.empty()) {
    index = freeSequences_.back();
    freeSequences_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(sequences_.size());
    sequences_.push_back({nullptr, nextGeneration(), false});
  }
  auto& slot = sequences_[index];
  if (!slot.state) slot.state = std::make_unique<SequenceState>();
  SequenceState& s = *slot.state;
  s.root = std::move(task);
  s.root.handle().promise().state = &s;
  // The state object of a freed slot is reused, so the fields that steer waiting and stopping are
  // reset here.
  s.current = s.root.handle();
  s.owner = owner ? owner->id_ : ComponentId{};
  s.wait = WaitKind::None;
  s.condition = nullptr;
  s.running = false;
  s.stopRequested = false;
  slot.live = true;
  ++liveSequences_;
  if (owner) ++owner->sequences_;
  // The id is built before the first resume, because the coroutine may start others and let the
  // table grow, which would invalidate slot. The body runs up to its first wait inside this call,
  // so the returned ref may already read as ended.
  SequenceId id{{index, slot.generation}};
  resumeSequence(index);
  return SequenceRef(id);
}

bool World::isRunning(SequenceId id) const {
  if (id.isNone() || id.index >= sequences_.size()) return false;
  const auto& slot = sequences_[id.index];
  // A sequence that was asked to stop counts as ended at once, although its frame lives until
  // resume returns.
  return slot.live && slot.generation == id.generation && !slot.state->stopRequested;
}

void World::stopSequence(SequenceId id) {
  if (!isRunning(id)) return;
  auto& slot = sequences_[id.index];
  // A coroutine frame must not be destroyed while it is executing, so stopping from inside only
  // leaves a request that resumeSequence carries out.
  if (slot.state->running) slot.state->stopRequested = true;
  else freeSequence(id.index);
}

void World::freeSequence(std::uint32_t index) {
  auto& slot = sequences_[index];
  if (!slot.live) return;
  SequenceState& s = *slot.state;
  if (Component* owner = get(s.owner)) --owner->sequences_;
  slot.live = false;
  slot.generation = nextGeneration();
  freeSequences_.push_back(index);
  --liveSequences_;
  s.condition = nullptr;
  s.current = {};
  // Moved to a local, so the frames die when this function returns. By then the slot is fully
  // reset, and destructors of coroutine locals may even start a sequence that reuses it.
  Task dead = std::move(s.root);  // destroys the coroutine frames
}

void World::stopSequencesOf(Component& c) {
  // The per-component count spares the scan of the whole table when there is nothing to stop.
  if (c.sequences_ == 0) return;
  for (std::uint32_t i = 1; i < sequences_.size(); ++i) {
    auto& slot = sequences_[i];
    if (slot.live && slot.state->owner == c.id_) {
      if (slot.state->running) {
        if (!slot.state->stopRequested) {
          slot.state->stopRequested = true;
        }
      } else {
        freeSequence(i);
      }
    }
  }
}

void World::resumeSequence(std::uint32_t index) {
  SequenceState* s = sequences_[index].state.get();
  // Cleared first, because the next awaitable sets its own kind while the coroutine runs.
  s->wait = WaitKind::None;
  s->running = true;
  co::coroutine_handle<> h = s->current;
  h.resume();
  s = sequences_[index].state.get();
  s->running = false;
  auto& root = s->root;
  if (s->stopRequested) {
    freeSequence(index);
    return;
  }
  if (root.done()) {
    // An exception in an awaited task is rethrown in its parent. One that no coroutine catches
    // ends up in the root and is logged here, so a failing sequence ends alone and the frame goes
    // on.
    if (auto ex = root.handle().promise().exception) {
      try {
        std::rethrow_exception(ex);
      } catch (const std::exception& e) {
        Log::error(std::string("a step sequence failed: ") + e.what());
      } catch (...) {
        Log::error("a step sequence failed");
      }
    }
    freeSequence(index);
  }
}

void World::stepSequences() {
  // Slots added during the loop wait for the next frame.
  const std::size_t n = sequences_.size();
  for (std::uint32_t i = 1; i < n; ++i) {
    auto& slot = sequences_[i];
    if (!slot.live) continue;
    SequenceState& s = *slot.state;
    if (s.running || s.stopRequested) continue;
    bool ready = false;
    switch (s.wait) {
      case WaitKind::None: ready = true; break;
      // Sequences step after onFrame, so one that began waiting there in frame 10 is seen again in
      // the same step. 10 > 10 is false, and it resumes in frame 11.
      case WaitKind::NextFrame: ready = time.frameCount > s.frame; break;
      // The small tolerance absorbs rounding in the summed frame times, which could otherwise cost
      // one more frame.
      case WaitKind::ScaledUntil: ready = time.frameCount > s.frame && time.time >= s.until - 1e-9; break;
      case WaitKind::UnscaledUntil: ready = time.frameCount > s.frame && time.unscaledTime >= s.until - 1e-9; break;
      // Has no frame test: a condition that turns true later in the frame in which the wait began
      // resumes the sequence in that same frame.
      case WaitKind::Condition: ready = !s.condition || s.condition(); break;
    }
    if (ready) resumeSequence(i);
  }
}

// ---------------------------------------------------------------- refs

bool SequenceRef::running() const { return World::hasCurrent() && World::current().isRunning(id_); }
void SequenceRef::stop() {
  if (World::hasCurrent()) World::current().stopSequence(id_);
}
WaitUntil waitFor(SequenceRef ref) {
  // An empty or ended ref reads as not running, so awaiting it does not suspend at all.
  return WaitUntil{[ref] { return !ref.running(); }};
}

SceneObject* ObjectRef::get() const {
  if (id_.isNone() || !World::hasCurrent()) return nullptr;
  return World::current().get(id_);
}

void tieToComponent(Component& owner, Connection connection) {
  auto& kept = owner.connections_;
  // Dead connections are swept out only when the vector is about to grow, which keeps the usual
  // call cheap and the list from growing with connections long gone.
  if (kept.size() == kept.capacity()) std::erase_if(kept, [](const Connection& c) { return !c.connected(); });
  kept.push_back(std::move(connection));
}

Component* liveComponent(ComponentId id) {
  if (id.isNone() || !World::hasCurrent()) return nullptr;
  return World::current().get(id);
}

SceneObject* SceneObject::objectAt(ObjectId id) const { return world_->get(id); }

void SceneObject::attachComponent(std::unique_ptr<Component> c) { world_->attach(*this, std::move(c)); }

}  // namespace plat
