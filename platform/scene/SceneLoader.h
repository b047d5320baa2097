#pragma once
// Scenes by name: content/scenes/<name>.scene.json. A background load reads and
// parses the file on a worker thread; the objects are made on the main thread
// when activation is allowed, replacing every loaded scene (objects kept across
// scenes stay).
#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/SceneFile.h"

namespace plat {

class SceneLoader;

class SceneLoadOperation {
 public:
  // 0..1. While activation is held back it stops at 0.9 once the scene is
  // ready; it reaches 1 when the scene is live. While the loader waits for its
  // worker, it moves only at frame boundaries.
  float progress() const { return progress_->load(); }
  // True once the scene is live (or the load failed).
  bool isDone() const { return done_; }
  // Set to let the scene become live; it happens at the start of the next frame.
  bool allowActivation = false;
  // Set: once its assets are fetched and while activation is held back, they
  // are made ready ahead (pictures decode on the decoding threads), so the
  // scene's first frame does not wait for them. For loads behind a small
  // scene (the lobby); a big one should let go of its pictures first.
  bool warmWhileHeld = false;
  // Cleared: a failure only marks the operation failed (error(), isDone()),
  // for a caller that watches it and recovers; nothing is logged or thrown.
  bool throwOnFailure = true;
  const std::string& sceneName() const { return name_; }
  SceneId scene() const { return scene_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  friend class SceneLoader;
  std::string name_;
  // Shared with the worker, which must not hold the operation itself.
  std::shared_ptr<std::atomic<float>> progress_ = std::make_shared<std::atomic<float>>(0.0f);
  bool done_ = false;
  SceneId scene_ = kNoScene;
  std::string error_;
  std::future<std::shared_ptr<const SceneDesc>> parsed_;
  std::shared_ptr<const SceneDesc> desc_;
  // Assets the scene names, fetched a few per frame while the load is held,
  // and kept here until the scene's own fields hold them.
  std::size_t preloadNext_ = 0;
  std::vector<std::shared_ptr<void>> preloaded_;
  bool warmed_ = false;
};

// One per world: a world system (activation runs before the frame's onStart
// hooks) and the world's SceneLoader service (the first one made). Destroy it
// before its world; a load still being read is dropped (its worker is awaited).
class SceneLoader : public WorldSystem {
 public:
  explicit SceneLoader(World& world);
  ~SceneLoader() override;
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // The loader of the current world, or none.
  static SceneLoader* of(World& world) { return world.service<SceneLoader>(); }

  // Starts a background load with activation held back until the operation's
  // allowActivation is set.
  std::shared_ptr<SceneLoadOperation> loadAsync(const std::string& name);
  // Reads, builds and activates at once, replacing the loaded scenes. Throws SceneError.
  // @warning For start-up and tests, never from a hook or sequence: it
  // destroys the running scene under its caller. Use loadAsync there.
  SceneId loadNow(const std::string& name);
  // Builds a parsed scene as the only loaded scene (tests, generated scenes).
  SceneId activate(const std::string& name, const SceneDesc& desc);

  // The file of a scene name, or none.
  static std::optional<std::filesystem::path> sceneFile(const std::string& name);
  // progress, if given, moves from 0 towards 0.9 as the file is read and parsed.
  static std::shared_ptr<const SceneDesc> readScene(const std::string& name, std::atomic<float>* progress = nullptr);

  std::size_t pendingCount() const { return pending_.size(); }
  // Assets fetched per frame before a load reports itself ready. A picture is
  // only opened for its size here; it decodes when first drawn, after the old
  // scene has let go of its own.
  std::size_t preloadsPerFrame = 16;
  // Set: the frame after a load starts waits for its worker, so the load ends
  // at the same frame on every run (headless runs, replays, tests). Clear: a
  // window keeps drawing while the file is read and takes the result at the
  // first frame it is ready.
  bool waitForWorker = true;

  // A failed background load throws its SceneError from here, on the main
  // thread, out of World::step: a broken scene stops the app with its message
  // (unless the operation's throwOnFailure was cleared).
  void beforeFrame(World& world) override;

 private:
  World& world_;
  std::vector<std::shared_ptr<SceneLoadOperation>> pending_;

  // Marks op failed and done (it is already out of pending_); true when the caller must throw.
  static bool fail(SceneLoadOperation& op, const std::exception& e);
};

}  // namespace plat
