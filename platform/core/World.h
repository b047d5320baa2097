#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace plat {

// A facility stepped by the world each frame (input, physics, tweens, audio,
// drawing). Lower order runs first within a phase.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // After time advanced, before components' onStart/onFrame.
  virtual void beforeFrame(World&) {}
  // After onFrame and the sequences, before onLateFrame.
  virtual void afterFrame(World&) {}
  // After deferred destruction: the frame's state is final (drawing).
  virtual void endOfFrame(World&) {}
  // The world is going away or scenes were replaced.
  virtual void onSceneUnloaded(World&, SceneId) {}
  int order = 0;
};

struct SceneInfo {
  SceneId id = kNoScene;
  std::string name;
  bool loaded = false;
};

// Owns every scene object, component and step sequence of the process, and
// runs one frame at a time. There is one current world; tests make their own.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& current();
  static bool hasCurrent();

  Time time;

  // --- objects
  SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
  // Created inactive: its components' hooks wait until it is activated.
  SceneObject* createInactiveObject(std::string name, SceneObject* parent = nullptr);
  SceneObject* get(ObjectId id) const {
    if (id.index >= objects_.size()) return nullptr;
    const auto& slot = objects_[id.index];
    // Generation 0 is never handed out, so a none id fails here too.
    return slot.generation == id.generation ? slot.obj.get() : nullptr;
  }
  Component* get(ComponentId id) const {
    if (id.index >= components_.size()) return nullptr;
    const auto& slot = components_[id.index];
    return slot.generation == id.generation ? slot.comp.get() : nullptr;
  }
  // Deferred to the end of the frame; children go with their parent.
  void destroy(SceneObject* obj);
  void destroy(Component* c);
  void destroyImmediate(SceneObject* obj);
  void destroyImmediate(Component* c);
  template <class T, class... Args>
  T* addComponent(SceneObject& obj, Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    attach(obj, std::move(owned));
    return raw;
  }
  std::size_t objectCount() const { return liveObjects_; }
  std::size_t componentCount() const { return liveComponents_; }

  // First active, enabled component of type T in any loaded scene, or none.
  template <class T>
  T* findComponent() const {
    for (const auto& slot : objects_) {
      if (!slot.obj || !slot.obj->activeInHierarchy() || slot.obj->isDestroying()) continue;
      for (Component* c : slot.obj->components())
        if (c->isActiveAndEnabled())
          if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  template <class T>
  void findComponents(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& slot : objects_) {
      if (!slot.obj || slot.obj->isDestroying()) continue;
      if (!includeInactive && !slot.obj->activeInHierarchy()) continue;
      for (Component* c : slot.obj->components())
        if (includeInactive || c->isActiveAndEnabled())
          if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
  }
  SceneObject* findObject(std::string_view name) const;

  // --- scenes
  SceneId createScene(std::string name);
  SceneId activeScene() const { return activeScene_; }
  void setActiveScene(SceneId id);
  const SceneInfo* scene(SceneId id) const;
  std::vector<SceneId> loadedScenes() const;
  std::vector<SceneObject*> rootObjects(SceneId id) const;
  // Destroys every object of the scene at once.
  void unloadScene(SceneId id);
  // Moves the object's root into the persistent scene.
  void keepAcrossScenes(SceneObject* obj);
  Event<const SceneInfo&> sceneLoaded;
  Event<const SceneInfo&> sceneUnloaded;
  // Called by scene loaders once a scene's objects exist.
  void announceLoaded(SceneId id);

  // --- frame
  // Advances time by dt real seconds (scaled by time.timeScale) and runs one frame.
  void step(float dt);
  void addSystem(WorldSystem* system);
  void removeSystem(WorldSystem* system);
  // Runs pending onStart hooks now (loaders call it so a scene is ready before its first frame).
  void runPendingStarts();

  // --- services: facilities of this world (renderer, physics, input, audio...)
  // found by type. The world does not own them; whoever sets one clears it.
  template <class T>
  void setService(T* service) {
    for (auto& s : services_)
      if (s.first == std::type_index(typeid(T))) {
        s.second = service;
        return;
      }
    services_.emplace_back(std::type_index(typeid(T)), service);
  }
  template <class T>
  T* service() const {
    for (const auto& s : services_)
      if (s.first == std::type_index(typeid(T))) return static_cast<T*>(s.second);
    return nullptr;
  }

  // --- sequences
  SequenceRef startSequence(Component* owner, Task task);
  bool isRunning(SequenceId id) const;
  void stopSequence(SequenceId id);
  std::size_t sequenceCount() const { return liveSequences_; }
  // Reserves room so the frame loop does not grow its tables once warm.
  void reserve(std::size_t objects, std::size_t components, std::size_t sequences);

 private:
  friend class SceneObject;
  friend class Component;
  struct ObjectSlot {
    std::unique_ptr<SceneObject> obj;
    std::uint32_t generation = 1;
  };
  struct ComponentSlot {
    std::unique_ptr<Component> comp;
    std::uint32_t generation = 1;
  };
  struct SequenceSlot {
    std::unique_ptr<SequenceState> state;
    std::uint32_t generation = 1;
    bool live = false;
  };

  SceneObject* newObject(std::string name, SceneObject* parent, bool active);
  void attach(SceneObject& obj, std::unique_ptr<Component> c);
  void activateTree(SceneObject& obj);
  void deactivateTree(SceneObject& obj);
  void refreshActive(SceneObject& obj, bool parentActive);
  void collectFlips(SceneObject& obj, bool parentActive, std::vector<ObjectId>& out);
  void createHook(Component& c);
  void enableHook(Component& c);
  void disableHook(Component& c);
  void destroyNow(SceneObject& obj);
  void destroyComponentNow(Component& c);
  void releaseObjectTree(SceneObject& obj, bool detach = true);
  void processDestroys();
  void stepSequences();
  void resumeSequence(std::uint32_t index);
  void freeSequence(std::uint32_t index);
  void stopSequencesOf(Component& c);
  void detachFromParent(SceneObject& obj);
  std::vector<ObjectId>* rootListFor(SceneId id);

  std::vector<ObjectSlot> objects_;
  std::vector<std::uint32_t> freeObjects_;
  std::vector<ComponentSlot> components_;
  std::vector<std::uint32_t> freeComponents_;
  std::vector<SequenceSlot> sequences_;
  std::vector<std::uint32_t> freeSequences_;
  std::size_t liveObjects_ = 0, liveComponents_ = 0, liveSequences_ = 0;

  struct SceneEntry {
    SceneInfo info;
    std::vector<ObjectId> roots;
  };
  std::vector<SceneEntry> scenes_;
  SceneId activeScene_ = kNoScene;
  SceneId nextSceneId_ = 1;

  std::vector<Component*> frameList_;  // running components; null = removed this frame
  bool frameListDirty_ = false;
  std::vector<ComponentId> pendingStart_;
  std::vector<ComponentId> startScratch_;
  std::vector<ObjectId> destroyQueue_;
  std::vector<ComponentId> destroyComponentQueue_;
  std::vector<WorldSystem*> systems_;
  std::vector<std::pair<std::type_index, void*>> services_;
  World* previous_ = nullptr;
};

}  // namespace plat
