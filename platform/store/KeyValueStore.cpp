/*
 * Keeps typed values by string key in a sorted map and, in the file-backed class, mirrors that map
 * to a JSON file. Setters and deletions alter the map first and then call the virtual changed(),
 * which does nothing in the base class and in the file store marks the data dirty and, unless
 * auto-save is off, writes everything out. Building a file store prepares the folder, takes the
 * lock and then loads. From then on writable_ decides whether save() may touch the disk. Callers
 * reach the one installed store through keyValueStore().
 */
#include "platform/store/KeyValueStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace plat {

// ---------------------------------------------------------------- values

bool KeyValueStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// The map's transparent comparator lets find() take the string_view directly, with no temporary
// string. get_if yields null on a type mismatch, where std::get would throw.
int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  return defaultValue;
}

// Numbers are not converted between types: after setInt("v", 3), getFloat("v", 1.5f) gives 1.5,
// not 3.
float KeyValueStore::getFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const float* v = std::get_if<float>(&it->second)) return *v;
  return defaultValue;
}

std::string KeyValueStore::getString(std::string_view key, std::string defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return defaultValue;
}

// The key is copied into a std::string because the map outlives the caller's view. changed() has
// to come last, since it may write the whole map at once.
void KeyValueStore::setInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), Value(value));
  changed();
}
void KeyValueStore::setFloat(std::string_view key, float value) {
  values_.insert_or_assign(std::string(key), Value(value));
  changed();
}
void KeyValueStore::setString(std::string_view key, std::string value) {
  values_.insert_or_assign(std::string(key), Value(std::move(value)));
  changed();
}
// A missing key returns before changed(), so deleting nothing causes no disk write. deleteAll()
// makes no such check and reports a change even when the map is already empty.
void KeyValueStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  changed();
}
void KeyValueStore::deleteAll() {
  values_.clear();
  changed();
}

// ---------------------------------------------------------------- file store

namespace {

// One observer shared by the whole process. The function-local static is built on first use, and
// an empty function means nobody is watching.
std::function<void(std::size_t, std::size_t)>& writeObserver() {
  static std::function<void(std::size_t, std::size_t)> f;
  return f;
}

std::string describeErrno(int e) { return std::strerror(e); }

// Reads back the three words save() writes for values JSON cannot hold. Other text throws, which
// load() turns into one bad entry.
float nonFinite(const std::string& s) {
  if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
  if (s == "inf") return std::numeric_limits<float>::infinity();
  if (s == "-inf") return -std::numeric_limits<float>::infinity();
  throw std::runtime_error("malformed float \"" + s + "\"");
}

// Loops because write() may take fewer bytes than asked; done advances by what was really written.
// With full writes, 10000 bytes go out as 4096, 4096 and 1808. On false, errno still holds the
// cause for the caller's message.
bool writeAll(int fd, const std::string& bytes) {
  constexpr std::size_t kChunk = 4096;
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t n = std::min(kChunk, bytes.size() - done);
    ssize_t w = ::write(fd, bytes.data() + done, n);
    if (w < 0) {
      // Interrupted by a signal before anything was written: the same range is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(w);
    if (auto& obs = writeObserver()) obs(done, bytes.size());
  }
  return true;
}

// Makes the rename itself durable.
void syncDir(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failure is ignored here, because the rename has already taken place and the new file is in
  // use.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void FileKeyValueStore::setWriteObserverForTests(std::function<void(std::size_t, std::size_t)> observer) {
  writeObserver() = std::move(observer);
}

std::filesystem::path FileKeyValueStore::defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Only absolute paths count. A relative XDG_DATA_HOME is passed over in favour of HOME, so the
  // folder never depends on the current directory.
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "bramblecove";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::filesystem::path(home) / ".local/share/bramblecove";
  // Never a shared folder such as /tmp: another user could plant one there.
  return {};
}

namespace {

// Creates the missing folders of the path private to the user and refuses a
// folder someone else owns (it could hold planted settings or links).
void prepareDataDir(const std::filesystem::path& dir) {
  std::filesystem::path partial;
  // Works from the root down, so each parent exists before its child is made. EEXIST is the normal
  // answer for the folders already there; whether the last one is usable is checked afterwards.
  for (const auto& part : dir) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
      throw std::runtime_error("cannot create the data folder " + dir.string() + ": " + describeErrno(errno));
  }
  // lstat looks at the name itself, not at what it points to, so a path ending in the name of a
  // symbolic link fails the folder check below.
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0)
    throw std::runtime_error("cannot use the data folder " + dir.string() + ": " + describeErrno(errno));
  if (!S_ISDIR(st.st_mode)) throw std::runtime_error("the data folder " + dir.string() + " is not a folder");
  if (st.st_uid != ::geteuid())
    throw std::runtime_error("the data folder " + dir.string() + " belongs to another user (uid " +
                             std::to_string(st.st_uid) + ")");
  // Drops group and other access while keeping the owner's bits as they are: 0755 becomes 0700,
  // 0550 becomes 0500. A failing chmod does not stop the start.
  if ((st.st_mode & 0077) != 0) ::chmod(dir.c_str(), st.st_mode & 0700);
}

std::string stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

constexpr int kCorruptCopiesKept = 3;

// Copies are named <file>.corrupt-<UTC time>-<number>; the number grows with
// each copy, so the newest is the highest even within one second.
std::vector<std::pair<long, std::filesystem::path>> corruptCopies(const std::filesystem::path& file) {
  // With the error code passed in, a folder that cannot be opened gives an empty list rather than
  // an exception.
  std::error_code ec;
  const std::string prefix = file.filename().string() + ".corrupt-";
  std::vector<std::pair<long, std::filesystem::path>> copies;
  for (const auto& e : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    // The time part contains a dash too, so the number is what follows the last one: a name ending
    // in "-7" gives 7.
    const auto dash = name.rfind('-');
    copies.emplace_back(std::strtol(name.c_str() + dash + 1, nullptr, 10), e.path());
  }
  // Pairs sort by number first, leaving the oldest copy at the front and the highest number at the
  // back. Pruning and naming both rely on this.
  std::sort(copies.begin(), copies.end());
  return copies;
}

void pruneCorruptCopies(const std::filesystem::path& file) {
  std::error_code ec;
  auto copies = corruptCopies(file);
  // The constant is added to i rather than subtracted from size(), which is unsigned and would
  // wrap with fewer than three copies. With five copies, i takes 0 and 1, and the three newest
  // stay.
  for (std::size_t i = 0; i + kCorruptCopiesKept < copies.size(); ++i) std::filesystem::remove(copies[i].second, ec);
}

std::filesystem::path corruptCopyName(const std::filesystem::path& file) {
  auto copies = corruptCopies(file);
  // Pruning removes the lowest numbers, so the highest one survives to count on from: copies 4, 5
  // and 6 give 7 next.
  const long next = copies.empty() ? 1 : copies.back().first + 1;
  return file.string() + ".corrupt-" + stamp() + "-" + std::to_string(next);
}

}  // namespace

FileKeyValueStore::FileKeyValueStore(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {
  std::error_code ec;
  if (dir_.empty()) throw std::runtime_error("there is no home folder to keep the data folder in");
  prepareDataDir(dir_);
  file_ = dir_ / kFileName;

  std::filesystem::path lockPath = dir_ / ".lock";
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // A folder that cannot be written still holds the child's settings: they
    // are read and used, and changes stay in memory.
    Log::error("the data folder " + dir_.string() + " cannot be written (" + describeErrno(errno) +
               "); settings are read from it and changes are kept in memory");
    load();
    // Cleared after load(), which never sets it back to true. lockFd_ stays -1 on this path, so
    // the store holds no lock and does not keep other processes out.
    writable_ = false;
    return;
  }
  if (lockFd_ < 0) throw std::runtime_error("cannot open the lock file " + lockPath.string() + ": " + describeErrno(errno));
  // LOCK_NB makes a held lock fail at once instead of waiting for the other process to end.
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    // errno is kept because close() may change it. The descriptor is closed by hand since a
    // constructor that throws never runs its destructor.
    int e = errno;
    ::close(lockFd_);
    lockFd_ = -1;
    if (e == EWOULDBLOCK)
      throw StoreLockedError("the data folder " + dir_.string() +
                             " is in use by another running copy of the app; close it or pass another data folder");
    throw std::runtime_error("cannot lock " + lockPath.string() + ": " + describeErrno(e));
  }
  // The owner's process id, for whoever finds the folder locked.
  if (::ftruncate(lockFd_, 0) == 0) {
    std::string pid = std::to_string(::getpid()) + "\n";
    (void)!::write(lockFd_, pid.data(), pid.size());
  }
  ::unlink((file_.string() + ".tmp").c_str());  // left by a writer that died
  // Loading waits until the lock is held, so no other process using this class with the lock can
  // replace the file meanwhile.
  load();
}

FileKeyValueStore::~FileKeyValueStore() {
  // Saving must precede closing the lock file; otherwise another process could load the old
  // content while this one is still writing.
  if (dirty_ && writable_) save();
  if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

void FileKeyValueStore::changed() {
  // Set before saving, because save() clears it on success. After a failed save it stays true, and
  // the next change or the destructor tries again.
  dirty_ = true;
  if (autoSave_) save();
}

void FileKeyValueStore::load() {
  int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // No file yet is the ordinary first run: the store starts empty and stays writable.
    if (errno == ENOENT) return;
    // The file is there but cannot be read (permissions, I/O): it may hold
    // every setting, so it is neither moved nor written over this run.
    writable_ = false;
    Log::error("cannot read the key-value store " + file_.string() + " (" + describeErrno(errno) +
               "); it is left as it is and this run keeps its settings in memory");
    return;
  }
  std::string text;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      ::close(fd);
      writable_ = false;
      Log::error("cannot read the key-value store " + file_.string() + " (" + describeErrno(e) +
                 "); it is left as it is and this run keeps its settings in memory");
      return;
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);

  std::string why;
  std::vector<std::string> badEntries;
  // The outer try catches a document that is unusable as a whole, the inner one a single bad
  // entry. An empty file fails to parse and so counts as unusable.
  try {
    auto doc = nlohmann::json::parse(text);
    if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object())
      throw std::runtime_error("no \"values\" object");
    // Entries gather in a local map, and values_ is replaced only once the loop has finished.
    std::map<std::string, Value, std::less<>> read;
    for (auto it = doc["values"].begin(); it != doc["values"].end(); ++it) {
      const auto& v = it.value();
      try {
        if (!v.is_object() || v.size() != 1) throw std::runtime_error("malformed");
        // contains() must come before the lookup, since operator[] on a const JSON object requires
        // the key to exist.
        if (v.contains("int") && v["int"].is_number_integer()) read.emplace(it.key(), Value(v["int"].get<int>()));
        else if (v.contains("float") && v["float"].is_number()) read.emplace(it.key(), Value(v["float"].get<float>()));
        else if (v.contains("float") && v["float"].is_string()) read.emplace(it.key(), Value(nonFinite(v["float"].get<std::string>())));
        else if (v.contains("string") && v["string"].is_string()) read.emplace(it.key(), Value(v["string"].get<std::string>()));
        else throw std::runtime_error("malformed");
      } catch (const std::exception&) {
        badEntries.push_back(it.key());  // one bad entry costs only itself
      }
    }
    values_ = std::move(read);
    if (badEntries.empty()) return;
  } catch (const std::exception& e) {
    why = e.what();
  }
  std::filesystem::path aside = corruptCopyName(file_);
  std::error_code ec;
  // No bad entries at this point means the outer catch ran, so the whole file is moved away.
  // Otherwise it is only copied: it stays the live file for the good entries until the next save
  // replaces it. Loading does not set dirty_, so starting again without a change makes another
  // copy, which pruning keeps bounded.
  if (badEntries.empty()) {
    std::filesystem::rename(file_, aside, ec);
    Log::error("the key-value store " + file_.string() + " is not readable (" + why + "); kept aside as " +
               aside.string() + (ec ? " failed: " + ec.message() : std::string()) + "; starting with an empty store");
    values_.clear();
  } else {
    std::filesystem::copy_file(file_, aside, ec);
    std::string names;
    for (const auto& k : badEntries) names += (names.empty() ? "\"" : ", \"") + k + "\"";
    Log::error("the key-value store " + file_.string() + " has unreadable entries (" + names +
               "), left out; the file is copied as " + aside.string() +
               (ec ? " failed: " + ec.message() : std::string()));
  }
  pruneCorruptCopies(file_);
}

bool FileKeyValueStore::save() {
  // Starts as an explicit object because a default JSON value is null, and load() would reject
  // "values": null from an empty store. Each entry becomes an object whose one key names its type,
  // so 3 is stored as {"int": 3} and load() can restore the same type.
  nlohmann::json values = nlohmann::json::object();
  for (const auto& entry : values_) {
    const std::string& k = entry.first;
    const Value& v = entry.second;
    std::visit(
        [&](const auto& x) {
          using X = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<X, int>) values[k] = {{"int", x}};
          else if constexpr (std::is_same_v<X, float>) {
            // JSON has no NaN or infinity: written as text, so one odd value
            // never makes the whole file unreadable.
            if (std::isfinite(x)) values[k] = {{"float", x}};
            else values[k] = {{"float", std::isnan(x) ? "nan" : (x > 0 ? "inf" : "-inf")}};
          }
          else values[k] = {{"string", x}};
        },
        v);
  }
  // Invalid UTF-8 in a string is replaced rather than refusing the whole save.
  std::string bytes = nlohmann::json{{"format", 1}, {"values", values}}.dump(1, '\t', false,
                                                                             nlohmann::json::error_handler_t::replace) + "\n";
  // Returns without logging, as the reason was logged when the flag was cleared. dirty_ is left as
  // it was.
  if (!writable_) return false;
  std::filesystem::path tmp = file_.string() + ".tmp";
  // A failing disk fails every save: it is told once, and again once saving works.
  auto fail = [&](const std::string& what) {
    // Taken before unlink() can overwrite it. For the same reason the callers below restore errno
    // after close().
    int e = errno;
    ::unlink(tmp.c_str());
    if (!saveFailing_)
      Log::error("cannot save the key-value store " + file_.string() + ": " + what + ": " + describeErrno(e) +
                 "; the last saved file is kept and changes stay in memory");
    saveFailing_ = true;
    return false;
  };
  // Whatever sits under the temporary name (a leftover, or a link someone
  // planted) is removed, never followed, before the file is made anew.
  ::unlink(tmp.c_str());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail("open " + tmp.string());
  if (!writeAll(fd, bytes)) {
    int e = errno;
    ::close(fd);
    errno = e;
    return fail("write");
  }
  // The content must reach the disk before the rename; otherwise a power cut could leave the final
  // name pointing at an incomplete file.
  if (::fsync(fd) != 0) {
    int e = errno;
    ::close(fd);
    errno = e;
    return fail("flush");
  }
  // Some file systems report a delayed write error only on close, so this result is checked before
  // the old file is replaced.
  if (::close(fd) != 0) return fail("close");
  if (::rename(tmp.c_str(), file_.c_str()) != 0) return fail("rename");
  if (saveFailing_) Log::info("the key-value store " + file_.string() + " is saved again");
  saveFailing_ = false;
  syncDir(dir_);
  // Reached only after the rename succeeded; every earlier return leaves the changes pending.
  dirty_ = false;
  return true;
}

// ---------------------------------------------------------------- current store

namespace {
// Built on first use, so code running during static initialisation already finds a working store.
std::shared_ptr<KeyValueStore>& current() {
  static std::shared_ptr<KeyValueStore> s = std::make_shared<MemoryKeyValueStore>();
  return s;
}
}  // namespace

KeyValueStore& keyValueStore() { return *current(); }
// Replacing a store drops this reference to it, and if that was the last one it is destroyed:
// references from keyValueStore() then dangle, and a file store saves and releases its lock. A
// second file store on the same folder cannot be built while the first lives, even in this
// process, so the first has to be let go beforehand, for instance by passing null.
void setKeyValueStore(std::shared_ptr<KeyValueStore> store) {
  current() = store ? std::move(store) : std::make_shared<MemoryKeyValueStore>();
}

}  // namespace plat
