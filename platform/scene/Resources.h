#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace plat {

// A shared handle to a cached asset, remembered with the resource name it was
// loaded by. The cache frees an asset once no handle holds it
// (Resources::freeUnreferenced).
template <class T>
class Asset {
 public:
  Asset() = default;
  Asset(std::shared_ptr<T> ptr, std::string name) : ptr_(std::move(ptr)), name_(std::move(name)) {}
  T* get() const { return ptr_.get(); }
  T* operator->() const { return ptr_.get(); }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  const std::string& name() const { return name_; }
  const std::shared_ptr<T>& shared() const { return ptr_; }
  void reset() {
    ptr_.reset();
    name_.clear();
  }

 private:
  std::shared_ptr<T> ptr_;
  std::string name_;
};

// The file a loader is asked to read.
struct ResourceFile {
  std::string name;             // "Xml/words"
  std::filesystem::path path;   // <root>/Xml/words.xml
};

// Text content by name ("Xml/words" -> Xml/words.xml).
struct TextAsset {
  std::string text;
  std::filesystem::path path;
};

// Content by resource name: a name is a relative path without extension,
// looked up under each root in order with the extensions of its kind. Each
// kind (a C++ type) has a loader plugged in by the module that owns it.
// Process-wide; main thread (the lookups are also safe from a loading worker).
class Resources {
 public:
  using Loader = std::function<std::shared_ptr<void>(const ResourceFile&)>;

  // --- roots
  static void setRoots(std::vector<std::filesystem::path> roots);
  // The app's --content DIR: DIR first, then the default roots for whatever it lacks.
  static void setContentRoot(std::filesystem::path dir);
  static void addRoot(std::filesystem::path root);
  static std::vector<std::filesystem::path> roots();
  // locateRoots() of the running executable, found once; empty when nothing is found.
  static std::vector<std::filesystem::path> defaultRoots();
  // Where the content of a program lives, found from its own path so that
  // nothing of the machine that built it is kept in it: installed as
  // <prefix>/bin/<name>, the folder <prefix>/share/<name>; in a build tree,
  // the folders listed in the file kRootsFile (one a line; relative lines
  // from the file's folder) in the program's folder or up to three above it.
  static std::vector<std::filesystem::path> locateRoots(const std::filesystem::path& executable);
  static constexpr const char* kRootsFile = "content-roots.txt";

  // --- kinds
  // Registers (or replaces) the loader of kind T. A loader throws or returns
  // null on a broken file; a SceneError from it is passed on to the caller.
  // placeholder, if given, stands in for a missing or broken asset.
  template <class T>
  static void registerKind(std::string kind, std::vector<std::string> extensions,
                           std::function<std::shared_ptr<T>(const ResourceFile&)> loader,
                           std::function<std::shared_ptr<T>()> placeholder = {}) {
    Loader erased = [loader = std::move(loader)](const ResourceFile& f) -> std::shared_ptr<void> { return loader(f); };
    std::function<std::shared_ptr<void>()> ph;
    if (placeholder) ph = [placeholder = std::move(placeholder)]() -> std::shared_ptr<void> { return placeholder(); };
    registerErased(std::type_index(typeid(T)), std::move(kind), std::move(extensions), std::move(erased), std::move(ph));
  }
  static bool hasKind(std::type_index type);
  // The name a kind was registered under ("picture"), or "" for none.
  static std::string kindName(std::type_index type);
  // What "getting an asset of kind T ready" means beyond loading it (pictures:
  // decoding on the decoding threads). warm() on a kind without one does nothing.
  using Warmer = std::function<void(const std::shared_ptr<void>&)>;
  static void setWarmer(std::type_index type, Warmer warmer);
  static void warm(std::type_index type, const std::shared_ptr<void>& asset);
  // Folders under each root searched for kind T, in order ("" is the root
  // itself). Default {""}; templates also look in "templates/".
  template <class T>
  static void setKindFolders(std::vector<std::string> folders) {
    setKindFoldersErased(std::type_index(typeid(T)), std::move(folders));
  }

  // Cached load by name. A missing or broken asset logs one error line and
  // yields the kind's placeholder (or an empty handle); the failure is
  // remembered until freeUnreferenced so the line is not repeated per call.
  template <class T>
  static Asset<T> load(std::string_view name) {
    auto p = loadErased(std::type_index(typeid(T)), name);
    return Asset<T>(std::static_pointer_cast<T>(p), std::string(name));
  }
  // Untyped load (what a scene load uses to fetch the assets a file names
  // before its objects exist); the handle keeps the asset cached.
  static std::shared_ptr<void> preload(std::type_index type, std::string_view name) { return loadErased(type, name); }
  // Whether a file for the name exists under some root (nothing is loaded).
  template <class T>
  static bool exists(std::string_view name) {
    return resolveKind(std::type_index(typeid(T)), name).has_value();
  }

  // The first file for name under the roots with one of the extensions.
  // Names that are absolute or climb out of a root ("..") resolve to nothing.
  static std::optional<std::filesystem::path> resolve(std::string_view name, const std::vector<std::string>& extensions,
                                                     const std::vector<std::string>& folders = {""});
  static bool isSafeName(std::string_view name);

  // Drops every cached asset no handle refers to any more; returns how many.
  static std::size_t freeUnreferenced();
  static std::size_t cachedCount();
  template <class T>
  static bool isCached(std::string_view name) {
    return isCachedErased(std::type_index(typeid(T)), name);
  }

  // Whole file as bytes; throws std::runtime_error naming the file.
  static std::string readFile(const std::filesystem::path& path);

  // Drops every cached asset (handles elsewhere keep theirs alive). Call at
  // shutdown while the renderer and audio device still exist: the cache
  // itself is never destroyed, so nothing is freed during static teardown.
  static void clearCache();
  // Forgets cached assets and restores the default roots; kinds stay registered.
  static void resetForTests();

 private:
  static void registerErased(std::type_index type, std::string kind, std::vector<std::string> extensions, Loader loader,
                             std::function<std::shared_ptr<void>()> placeholder);
  static void setKindFoldersErased(std::type_index type, std::vector<std::string> folders);
  static std::shared_ptr<void> loadErased(std::type_index type, std::string_view name);
  static std::optional<std::filesystem::path> resolveKind(std::type_index type, std::string_view name);
  static bool isCachedErased(std::type_index type, std::string_view name);
};

}  // namespace plat
