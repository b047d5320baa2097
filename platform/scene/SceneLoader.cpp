#include "platform/scene/SceneLoader.h"

#include <chrono>

#include "platform/core/Log.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Resources.h"

namespace plat {

SceneLoader::SceneLoader(World& world) : world_(world) {
  order = -100;  // before input and physics see the frame
  world_.addSystem(this);
  if (!world_.service<SceneLoader>()) world_.setService<SceneLoader>(this);
}

SceneLoader::~SceneLoader() {
  world_.removeSystem(this);
  if (world_.service<SceneLoader>() == this) world_.setService<SceneLoader>(nullptr);
  for (auto& op : pending_)
    if (op->parsed_.valid()) op->parsed_.wait();
}

std::optional<std::filesystem::path> SceneLoader::sceneFile(const std::string& name) {
  return Resources::resolve("scenes/" + name, {".scene.json"});
}

std::shared_ptr<const SceneDesc> SceneLoader::readScene(const std::string& name, std::atomic<float>* progress) {
  auto path = sceneFile(name);
  if (!path) throw SceneError("scenes/" + name + ".scene.json", "", "", "no scene named \"" + name + "\" under the content roots");
  std::string text;
  try {
    text = Resources::readFile(*path);
  } catch (const std::exception& e) {
    throw SceneError(path->string(), "", "", e.what());
  }
  if (progress) *progress = 0.3f;
  auto desc = std::make_shared<const SceneDesc>(parseSceneText(text, path->string()));
  if (progress) *progress = 0.8f;
  return desc;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::loadAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->name_ = name;
  *op->progress_ = 0.05f;
  // The worker only reads and parses; it must not hold the operation, whose
  // future would then be destroyed on the worker itself.
  // A waiting loader's progress moves on the main thread only, so what a frame reads of it is the same every run.
  std::shared_ptr<std::atomic<float>> progress = waitForWorker ? nullptr : op->progress_;
  op->parsed_ = std::async(std::launch::async, [name, progress] { return readScene(name, progress.get()); });
  pending_.push_back(op);
  return op;
}

SceneId SceneLoader::loadNow(const std::string& name) {
  auto desc = readScene(name);
  return activate(name, *desc);
}

SceneId SceneLoader::activate(const std::string& name, const SceneDesc& desc) {
  SceneId previous = world_.activeScene();
  SceneId id = world_.createScene(name);
  world_.setActiveScene(id);
  std::vector<SceneObject*> roots;
  try {
    roots = buildInactive(world_, desc);
  } catch (...) {
    world_.setActiveScene(previous);
    world_.unloadScene(id);
    throw;
  }
  // The old scenes go before the new one wakes up, so scene-bound singletons
  // of the new scene do not meet their predecessors.
  for (SceneId old : world_.loadedScenes())
    if (old != id) world_.unloadScene(old);
  world_.setActiveScene(id);
  activateBuilt(desc, roots);
  world_.announceLoaded(id);
  Resources::freeUnreferenced();
  return id;
}

bool SceneLoader::fail(SceneLoadOperation& op, const std::exception& e) {
  op.error_ = e.what();
  op.done_ = true;
  op.desc_.reset();
  op.preloaded_.clear();
  if (!op.throwOnFailure) return false;
  Log::error("scene \"" + op.name_ + "\" failed to load: " + op.error_);
  return true;
}

void SceneLoader::beforeFrame(World&) {
  // By index: activation runs hooks that may start further loads (appended).
  for (std::size_t i = 0; i < pending_.size();) {
    std::shared_ptr<SceneLoadOperation> op = pending_[i];
    if (!op->desc_) {
      if (!waitForWorker && op->parsed_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        ++i;
        continue;
      }
      try {
        op->desc_ = op->parsed_.get();
        op->preloaded_.reserve(op->desc_->assets.size());
      } catch (const std::exception& e) {
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        if (!fail(*op, e)) continue;
        if (dynamic_cast<const SceneError*>(&e)) throw;
        throw SceneError("scenes/" + op->name_ + ".scene.json", "", "", e.what());
      }
    }
    const auto& assets = op->desc_->assets;
    if (op->preloadNext_ < assets.size()) {
      try {
        for (std::size_t n = 0; n < preloadsPerFrame && op->preloadNext_ < assets.size(); ++n, ++op->preloadNext_)
          op->preloaded_.push_back(Resources::preload(assets[op->preloadNext_].first, assets[op->preloadNext_].second));
      } catch (const std::exception& e) {
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        if (!fail(*op, e)) continue;
        throw;
      }
      *op->progress_ = 0.8f + 0.1f * static_cast<float>(op->preloadNext_) / static_cast<float>(assets.size());
      if (op->preloadNext_ < assets.size()) {
        ++i;
        continue;
      }
    }
    *op->progress_ = 0.9f;
    if (op->warmWhileHeld && !op->warmed_) {
      op->warmed_ = true;
      for (std::size_t k = 0; k < op->preloaded_.size() && k < assets.size(); ++k)
        Resources::warm(assets[k].first, op->preloaded_[k]);
    }
    if (!op->allowActivation) {
      ++i;
      continue;
    }
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    try {
      op->scene_ = activate(op->name_, *op->desc_);
    } catch (const std::exception& e) {
      if (!fail(*op, e)) continue;
      throw;
    }
    op->desc_.reset();
    if (!op->preloaded_.empty()) {
      // The scene's fields hold what they use now; drop what only the load held.
      op->preloaded_.clear();
      Resources::freeUnreferenced();
    }
    *op->progress_ = 1.0f;
    op->done_ = true;
  }
}

}  // namespace plat
