#include "platform/store/KeyValueStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace plat {

// ---------------------------------------------------------------- values

bool KeyValueStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  return defaultValue;
}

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

std::function<void(std::size_t, std::size_t)>& writeObserver() {
  static std::function<void(std::size_t, std::size_t)> f;
  return f;
}

std::string describeErrno(int e) { return std::strerror(e); }

float nonFinite(const std::string& s) {
  if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
  if (s == "inf") return std::numeric_limits<float>::infinity();
  if (s == "-inf") return -std::numeric_limits<float>::infinity();
  throw std::runtime_error("malformed float \"" + s + "\"");
}

bool writeAll(int fd, const std::string& bytes) {
  constexpr std::size_t kChunk = 4096;
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t n = std::min(kChunk, bytes.size() - done);
    ssize_t w = ::write(fd, bytes.data() + done, n);
    if (w < 0) {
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
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "bramblecove";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::filesystem::path(home) / ".local/share/bramblecove";
  return std::filesystem::temp_directory_path() / "bramblecove";
}

FileKeyValueStore::FileKeyValueStore(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) throw std::runtime_error("cannot create the data folder " + dir_.string() + ": " + ec.message());
  file_ = dir_ / kFileName;

  std::filesystem::path lockPath = dir_ / ".lock";
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) throw std::runtime_error("cannot open the lock file " + lockPath.string() + ": " + describeErrno(errno));
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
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
  std::filesystem::remove(file_.string() + ".tmp", ec);  // left by a writer that died
  load();
}

FileKeyValueStore::~FileKeyValueStore() {
  if (dirty_) save();
  if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

void FileKeyValueStore::changed() {
  dirty_ = true;
  if (autoSave_) save();
}

void FileKeyValueStore::load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::string why;
  try {
    std::ifstream in(file_, std::ios::binary);
    if (!in) throw std::runtime_error(describeErrno(errno));
    std::ostringstream ss;
    ss << in.rdbuf();
    auto doc = nlohmann::json::parse(ss.str());
    if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object())
      throw std::runtime_error("no \"values\" object");
    std::map<std::string, Value, std::less<>> read;
    for (auto it = doc["values"].begin(); it != doc["values"].end(); ++it) {
      const auto& v = it.value();
      if (!v.is_object() || v.size() != 1) throw std::runtime_error("malformed entry \"" + it.key() + "\"");
      if (v.contains("int") && v["int"].is_number_integer()) read.emplace(it.key(), Value(v["int"].get<int>()));
      else if (v.contains("float") && v["float"].is_number()) read.emplace(it.key(), Value(v["float"].get<float>()));
      else if (v.contains("float") && v["float"].is_string()) read.emplace(it.key(), Value(nonFinite(v["float"].get<std::string>())));
      else if (v.contains("string") && v["string"].is_string()) read.emplace(it.key(), Value(v["string"].get<std::string>()));
      else throw std::runtime_error("malformed entry \"" + it.key() + "\"");
    }
    values_ = std::move(read);
    return;
  } catch (const std::exception& e) {
    why = e.what();
  }
  std::filesystem::path aside = file_.string() + ".corrupt";
  std::filesystem::rename(file_, aside, ec);
  Log::error("the key-value store " + file_.string() + " is not readable (" + why + "); kept aside as " +
             aside.string() + (ec ? " failed: " + ec.message() : std::string()) + "; starting with an empty store");
  values_.clear();
}

bool FileKeyValueStore::save() {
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
  std::filesystem::path tmp = file_.string() + ".tmp";
  auto fail = [&](const std::string& what) {
    int e = errno;
    Log::error("cannot save the key-value store " + file_.string() + ": " + what + ": " + describeErrno(e));
    return false;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail("open " + tmp.string());
  if (!writeAll(fd, bytes)) {
    bool r = fail("write");
    ::close(fd);
    return r;
  }
  if (::fsync(fd) != 0) {
    bool r = fail("flush");
    ::close(fd);
    return r;
  }
  if (::close(fd) != 0) return fail("close");
  if (::rename(tmp.c_str(), file_.c_str()) != 0) return fail("rename");
  syncDir(dir_);
  dirty_ = false;
  return true;
}

// ---------------------------------------------------------------- current store

namespace {
std::shared_ptr<KeyValueStore>& current() {
  static std::shared_ptr<KeyValueStore> s = std::make_shared<MemoryKeyValueStore>();
  return s;
}
}  // namespace

KeyValueStore& keyValueStore() { return *current(); }
void setKeyValueStore(std::shared_ptr<KeyValueStore> store) {
  current() = store ? std::move(store) : std::make_shared<MemoryKeyValueStore>();
}

}  // namespace plat
