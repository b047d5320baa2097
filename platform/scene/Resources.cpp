/*
 * Finds files by resource name under a list of content roots and caches what the loader of each
 * kind makes of them. One process-wide State holds the roots, the kinds and their caches behind
 * one mutex. Most public calls first go through ensureBuiltIns, which sets the default roots and
 * registers the text and template kinds once. A load then checks the cache, resolves the name to a
 * path, runs the loader and stores the result; a failure is stored too, until the cache is
 * cleaned.
 */
#include "platform/scene/Resources.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/scene/SceneError.h"

namespace plat {

void registerTemplateKind();  // Template.cpp

namespace {

struct CacheEntry {
  std::shared_ptr<void> asset;  // may be a placeholder or null after a failure
  bool failed = false;
};

struct Kind {
  std::string name;
  std::vector<std::string> extensions;
  std::vector<std::string> folders{""};
  Resources::Loader loader;
  std::function<std::shared_ptr<void>()> placeholder;
  Resources::Warmer warmer;
  std::map<std::string, CacheEntry, std::less<>> cache;
};

struct State {
  // Recursive because loaders run with the lock held and may load further assets on the same
  // thread, as a template that contains another template does.
  std::recursive_mutex mutex;
  std::vector<std::filesystem::path> roots;
  std::vector<std::pair<std::type_index, Kind>> kinds;
  bool builtInsRegistered = false;

  // The pointer is good only until the next new kind is registered, since growing the vector moves
  // its elements.
  Kind* find(std::type_index t) {
    for (auto& k : kinds)
      if (k.first == t) return &k.second;
    return nullptr;
  }
};

// Never destroyed: assets must not be freed during static teardown, after the
// facilities that made them (renderer, audio device) are gone. Shutdown calls
// Resources::clearCache() while they still exist.
State& state() {
  static State* s = new State();
  return *s;
}

void ensureBuiltIns() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.builtInsRegistered) return;
  // Raised before the work below, so a call that comes back here on the same thread returns at
  // once instead of registering again.
  s.builtInsRegistered = true;
  // setRoots and addRoot call ensureBuiltIns before they touch the list; otherwise this line could
  // later overwrite their change.
  s.roots = Resources::defaultRoots();
  Resources::registerKind<TextAsset>("text", {".xml", ".txt", ".json"}, [](const ResourceFile& f) {
    auto t = std::make_shared<TextAsset>();
    t->text = Resources::readFile(f.path);
    t->path = f.path;
    return t;
  });
  registerTemplateKind();
}

}  // namespace

std::vector<std::filesystem::path> Resources::defaultRoots() {
  static const std::vector<std::filesystem::path> roots = [] {
    std::error_code ec;
    // The link to the running program on Linux. If it cannot be read, the list stays empty, and
    // the static keeps that answer for the whole run.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::vector<std::filesystem::path>{} : locateRoots(self);
  }();
  return roots;
}

std::vector<std::filesystem::path> Resources::locateRoots(const std::filesystem::path& executable) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path bin = executable.parent_path();
  // For /opt/game/bin/demo this is /opt/game/share/demo. If that folder exists it is the only
  // root, and no list file is looked for.
  const fs::path installed = bin.parent_path() / "share" / executable.filename();
  if (!executable.filename().empty() && fs::is_directory(installed, ec)) return {installed};
  // A build tree: its programs sit at most a few folders below the list.
  fs::path dir = bin;
  // Looks in the program's own folder and then in up to three above it. The first list found ends
  // the search, even if it names no folder.
  for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
    const fs::path list = dir / kRootsFile;
    if (!fs::is_regular_file(list, ec)) {
      // The parent of the root folder is the root folder itself, so going on would only test the
      // same place again.
      if (dir == dir.root_path()) break;
      continue;
    }
    std::vector<fs::path> roots;
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);) {
      // getline leaves the carriage return of a file with Windows line ends, which would become
      // part of the folder name.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line.front() == '#') continue;
      fs::path p(line);
      roots.push_back(p.is_absolute() ? p : dir / p);
    }
    return roots;
  }
  return {};
}

void Resources::setRoots(std::vector<std::filesystem::path> roots) {
  ensureBuiltIns();
  std::lock_guard lock(state().mutex);
  state().roots = std::move(roots);
}

void Resources::setContentRoot(std::filesystem::path dir) {
  // Earlier roots win in resolve, so a file in dir hides one of the same name in the default
  // roots.
  std::vector<std::filesystem::path> r{std::move(dir)};
  for (auto& d : defaultRoots()) r.push_back(d);
  setRoots(std::move(r));
}

void Resources::setKindFoldersErased(std::type_index type, std::vector<std::string> folders) {
  std::lock_guard lock(state().mutex);
  // A type that is not registered is ignored, so the kind must be registered before its folders
  // are set.
  if (Kind* k = state().find(type)) k->folders = std::move(folders);
}

void Resources::addRoot(std::filesystem::path root) {
  ensureBuiltIns();
  std::lock_guard lock(state().mutex);
  state().roots.push_back(std::move(root));
}

std::vector<std::filesystem::path> Resources::roots() {
  ensureBuiltIns();
  std::lock_guard lock(state().mutex);
  return state().roots;
}

void Resources::registerErased(std::type_index type, std::string kind, std::vector<std::string> extensions, Loader loader,
                               std::function<std::shared_ptr<void>()> placeholder) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  Kind* k = s.find(type);
  if (!k) {
    s.kinds.emplace_back(type, Kind{});
    k = &s.kinds.back().second;
  }
  // Registering a type again replaces its loader and placeholder and empties its cache, but its
  // folders and warmer stay.
  k->name = std::move(kind);
  k->extensions = std::move(extensions);
  k->loader = std::move(loader);
  k->placeholder = std::move(placeholder);
  k->cache.clear();
}

void Resources::setWarmer(std::type_index type, Warmer warmer) {
  std::lock_guard lock(state().mutex);
  if (Kind* k = state().find(type)) k->warmer = std::move(warmer);
}

void Resources::warm(std::type_index type, const std::shared_ptr<void>& asset) {
  if (!asset) return;
  // The warmer is copied out and called after this function has released its lock, so slow work
  // does not hold up loads on other threads.
  Warmer w;
  {
    std::lock_guard lock(state().mutex);
    if (Kind* k = state().find(type)) w = k->warmer;
  }
  if (w) w(asset);
}

bool Resources::hasKind(std::type_index type) {
  ensureBuiltIns();
  std::lock_guard lock(state().mutex);
  return state().find(type) != nullptr;
}

std::string Resources::kindName(std::type_index type) {
  ensureBuiltIns();
  std::lock_guard lock(state().mutex);
  const Kind* k = state().find(type);
  return k ? k->name : std::string();
}

bool Resources::isSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos)
    return false;
  // Checks the name segment by segment. The loop runs while start <= size so that a trailing slash
  // shows up as an empty last segment: "Xml/", "a//b" and "a/../b" are all refused.
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view seg = name.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::resolve(std::string_view name, const std::vector<std::string>& extensions,
                                                       const std::vector<std::string>& folders) {
  if (!isSafeName(name)) return std::nullopt;
  auto rootList = roots();
  std::error_code ec;
  // Root comes before folder and folder before extension: every folder and extension is tried in
  // the first root before the second is looked at. Errors from the file system go into ec and
  // count as no such file.
  for (const auto& root : rootList) {
    for (const auto& folder : folders) {
      const std::string base = folder + std::string(name);
      for (const auto& ext : extensions) {
        std::filesystem::path p = root / (base + ext);
        if (std::filesystem::is_regular_file(p, ec)) return p;
      }
      // A name may already carry its extension ("Xml/words.xml").
      for (const auto& ext : extensions) {
        if (name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext) {
          std::filesystem::path p = root / base;
          if (std::filesystem::is_regular_file(p, ec)) return p;
        }
      }
    }
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> Resources::resolveKind(std::type_index type, std::string_view name) {
  ensureBuiltIns();
  // Copied under the lock so that the disk is searched without holding it.
  std::vector<std::string> exts, folders;
  {
    std::lock_guard lock(state().mutex);
    Kind* k = state().find(type);
    if (!k) return std::nullopt;
    exts = k->extensions;
    folders = k->folders;
  }
  return resolve(name, exts, folders);
}

std::shared_ptr<void> Resources::loadErased(std::type_index type, std::string_view name) {
  ensureBuiltIns();
  State& s = state();
  std::lock_guard lock(s.mutex);
  Kind* k = s.find(type);
  if (!k) {
    Log::error("no loader for asset \"" + std::string(name) + "\" of type " + type.name());
    return nullptr;
  }
  // A remembered failure is answered here too, with its placeholder or null and no new log line.
  // The key is the name as given, so "Xml/words" and "Xml/words.xml" have separate entries.
  if (auto it = k->cache.find(name); it != k->cache.end()) return it->second.asset;

  // Copied because k may no longer be valid when fail runs after the loader.
  std::string kindName = k->name;
  auto fail = [&](const std::string& why) -> std::shared_ptr<void> {
    Log::error("cannot load " + kindName + " \"" + std::string(name) + "\": " + why);
    Kind* again = s.find(type);  // a loader may have registered kinds meanwhile
    std::shared_ptr<void> ph = again && again->placeholder ? again->placeholder() : nullptr;
    if (again) again->cache[std::string(name)] = CacheEntry{ph, true};
    return ph;
  };
  auto path = resolve(name, k->extensions, k->folders);
  if (!path) {
    if (!isSafeName(name)) return fail("not a valid resource name");
    return fail("no such file under the content roots");
  }
  Loader loader = k->loader;  // the kind list may grow while the loader runs
  std::shared_ptr<void> asset;
  try {
    asset = loader(ResourceFile{std::string(name), *path});
  } catch (const SceneError&) {
    // Passed on without a cache entry, so the next load of this name reads the file again.
    throw;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  if (!asset) return fail("the file " + path->string() + " could not be read");
  // Looked up again instead of using k, which dangles if the loader registered a new kind.
  s.find(type)->cache[std::string(name)] = CacheEntry{asset, false};
  return asset;
}

bool Resources::isCachedErased(std::type_index type, std::string_view name) {
  ensureBuiltIns();
  std::lock_guard lock(state().mutex);
  Kind* k = state().find(type);
  // True for a remembered failure as well, since it has an entry of its own.
  return k && k->cache.find(name) != k->cache.end();
}

std::size_t Resources::freeUnreferenced() {
  ensureBuiltIns();
  State& s = state();
  std::size_t freed = 0;
  // Repeats: freeing an asset (a clip) may release the last hold on others
  // (its pictures).
  while (true) {
    std::vector<std::shared_ptr<void>> dying;  // released after the lock: destructors may load
    {
      std::lock_guard lock(s.mutex);
      for (auto& [type, kind] : s.kinds) {
        for (auto it = kind.cache.begin(); it != kind.cache.end();) {
          // A use count of 1 means that only the cache holds the asset. Failures are dropped even
          // if their placeholder is in use, so the next load tries the file again.
          if (it->second.failed || !it->second.asset || it->second.asset.use_count() == 1) {
            dying.push_back(std::move(it->second.asset));
            it = kind.cache.erase(it);
          } else {
            ++it;
          }
        }
      }
    }
    if (dying.empty()) return freed;
    // If a clip is the last holder of two pictures, the first round frees the clip, the second the
    // pictures and the third finds nothing: the result is 3. Dropped failures are counted too.
    freed += dying.size();
  }
}

std::size_t Resources::cachedCount() {
  ensureBuiltIns();
  std::lock_guard lock(state().mutex);
  std::size_t n = 0;
  for (auto& k : state().kinds) n += k.second.cache.size();
  return n;
}

std::string Resources::readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  std::ostringstream ss;
  // An empty file sets the fail bit of ss, not of in, so it gives an empty string and no error.
  ss << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return ss.str();
}

void Resources::clearCache() {
  ensureBuiltIns();
  State& s = state();
  std::vector<std::shared_ptr<void>> dying;  // released after the lock: destructors may load
  // Declared after dying and therefore destroyed before it, which is what lets the assets go once
  // the lock is released.
  std::lock_guard lock(s.mutex);
  for (auto& k : s.kinds)
    for (auto& e : k.second.cache) dying.push_back(std::move(e.second.asset));
  for (auto& k : s.kinds) k.second.cache.clear();
}

void Resources::resetForTests() {
  clearCache();
  std::lock_guard lock(state().mutex);
  state().roots = defaultRoots();
}

}  // namespace plat
