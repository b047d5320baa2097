#pragma once
// The persistent key-value store of the user's choices: integers, floats and
// strings by key. Main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace plat {

class KeyValueStore {
 public:
  using Value = std::variant<int, float, std::string>;
  virtual ~KeyValueStore() = default;

  bool hasKey(std::string_view key) const;
  // A key holding another type reads as the default.
  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0) const;
  std::string getString(std::string_view key, std::string defaultValue = {}) const;
  // Setting a key replaces its value whatever type it had.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string value);
  void deleteKey(std::string_view key);
  void deleteAll();
  // Writes pending changes; false (and an error log line) if they could not be
  // written, the last saved file then stays as it was.
  virtual bool save() { return true; }
  std::size_t size() const { return values_.size(); }
  const std::map<std::string, Value, std::less<>>& values() const { return values_; }

 protected:
  virtual void changed() {}
  std::map<std::string, Value, std::less<>> values_;
};

// Lives in memory only (tests, or when no data folder can be used).
class MemoryKeyValueStore : public KeyValueStore {};

// The data folder is held by another running process.
class StoreLockedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A store kept in <data folder>/prefs.json. Saving writes a temporary file,
// flushes it to disk and renames it over the old one, so a crash mid-write
// leaves the old or the new content, never a broken file. One process per
// data folder: a lock file (released by the OS if the process dies) makes a
// second process refuse with StoreLockedError.
class FileKeyValueStore : public KeyValueStore {
 public:
  static constexpr const char* kFileName = "prefs.json";

  // Creates the folder (private to the user) if needed and refuses one owned
  // by someone else. A file that is not a store: one error log line, the file
  // is kept aside as ".corrupt-<time>-<n>" (the newest few are kept) and the store
  // starts empty; unreadable entries are left out, the rest is kept. A file
  // that cannot be read at all is left alone and never written this run.
  explicit FileKeyValueStore(std::filesystem::path dataDir);
  ~FileKeyValueStore() override;  // saves what is pending
  FileKeyValueStore(const FileKeyValueStore&) = delete;
  FileKeyValueStore& operator=(const FileKeyValueStore&) = delete;

  bool save() override;
  // On by default: every change is saved at once, so nothing is lost if the
  // process is killed. Off: changes wait for save() or destruction.
  void setAutoSave(bool on) { autoSave_ = on; }
  bool dirty() const { return dirty_; }
  const std::filesystem::path& file() const { return file_; }
  const std::filesystem::path& dataDir() const { return dir_; }

  // $XDG_DATA_HOME/bramblecove, else ~/.local/share/bramblecove; empty when
  // there is neither (the app then keeps its settings in memory).
  static std::filesystem::path defaultDataDir();

  // Called after each chunk written to the temporary file (bytes so far,
  // total); lets a test stop a writer in the middle of a write.
  static void setWriteObserverForTests(std::function<void(std::size_t, std::size_t)> observer);

 protected:
  void changed() override;

 private:
  void load();
  std::filesystem::path dir_, file_;
  int lockFd_ = -1;
  bool dirty_ = false;
  bool writable_ = true;     // false once the file could not be read: it is never written over
  bool saveFailing_ = false;  // the last save failed (and said so)
  bool autoSave_ = true;
};

// The process's store (a memory store until the app installs its own).
KeyValueStore& keyValueStore();
// Null installs a fresh, empty memory store (what tests do between cases).
void setKeyValueStore(std::shared_ptr<KeyValueStore> store);

}  // namespace plat
