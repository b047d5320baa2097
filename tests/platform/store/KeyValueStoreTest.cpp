#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

using namespace plat;

namespace {

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() {
    dir_ = std::filesystem::temp_directory_path() /
           ("kvstore-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    log_ = std::make_shared<CaptureLogSink>();
    Log::addSink(log_);
    Log::setTerminalEnabled(false);
  }
  ~StoreTest() override {
    FileKeyValueStore::setWriteObserverForTests(nullptr);
    Log::removeSink(log_);
    Log::setTerminalEnabled(true);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path file() const { return dir_ / FileKeyValueStore::kFileName; }
  std::filesystem::path dir_;
  std::shared_ptr<CaptureLogSink> log_;
};

// Forks a process that runs fn and exits with its result.
template <class Fn>
pid_t spawn(Fn fn) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int code = 99;
    try {
      code = fn();
    } catch (...) {
      code = 98;
    }
    ::_exit(code);
  }
  return pid;
}

int waitExit(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(MemoryStore, KeysHoldOneValueOfOneTypeAndReadDefaultsOtherwise) {
  MemoryKeyValueStore s;
  EXPECT_FALSE(s.hasKey("a"));
  EXPECT_EQ(s.getInt("a", 7), 7);
  s.setInt("a", 3);
  EXPECT_TRUE(s.hasKey("a"));
  EXPECT_EQ(s.getInt("a", 7), 3);
  EXPECT_EQ(s.getString("a", "dflt"), "dflt");  // another type reads as the default
  EXPECT_FLOAT_EQ(s.getFloat("a", 0.5f), 0.5f);
  s.setString("a", "now text");  // replaces the int
  EXPECT_EQ(s.getInt("a", 7), 7);
  EXPECT_EQ(s.getString("a"), "now text");
  s.setFloat("f", 1.25f);
  s.deleteKey("a");
  s.deleteKey("never there");
  EXPECT_FALSE(s.hasKey("a"));
  EXPECT_TRUE(s.hasKey("f"));
  s.deleteAll();
  EXPECT_EQ(s.size(), 0u);
}

TEST_F(StoreTest, ValuesSurviveReopeningTheDataFolder) {
  {
    FileKeyValueStore s(dir_);
    s.setInt("language_prefs", 1);
    s.setInt("negative", -2147483647 - 1);
    s.setFloat("volume", 0.1f);
    s.setString("affilate_last_show_time_ev1", "2026-12-23 10:00:00");
    s.setString("unicode", "한국어 \"quoted\"\n");
    s.setString("empty", "");
    s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.setFloat("inf", -std::numeric_limits<float>::infinity());
    s.setInt("deleted", 5);
    s.deleteKey("deleted");
  }
  FileKeyValueStore s(dir_);
  EXPECT_EQ(s.size(), 8u);
  EXPECT_TRUE(std::isnan(s.getFloat("nan")));
  EXPECT_EQ(s.getFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(s.getInt("language_prefs"), 1);
  EXPECT_EQ(s.getInt("negative"), -2147483647 - 1);
  EXPECT_EQ(s.getFloat("volume"), 0.1f);  // exactly
  EXPECT_EQ(s.getString("affilate_last_show_time_ev1"), "2026-12-23 10:00:00");
  EXPECT_EQ(s.getString("unicode"), "한국어 \"quoted\"\n");
  EXPECT_TRUE(s.hasKey("empty"));
  EXPECT_FALSE(s.hasKey("deleted"));
  EXPECT_EQ(log_->errorCount(), 0u);
}

TEST_F(StoreTest, WithoutAutoSaveChangesWaitForSaveOrClose) {
  {
    FileKeyValueStore s(dir_);
    s.setAutoSave(false);
    s.setInt("a", 1);
    EXPECT_TRUE(s.dirty());
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_TRUE(s.save());
    EXPECT_FALSE(s.dirty());
    s.setInt("b", 2);
  }
  FileKeyValueStore s(dir_);
  EXPECT_EQ(s.getInt("a"), 1);
  EXPECT_EQ(s.getInt("b"), 2);
}

TEST_F(StoreTest, AWriterKilledInTheMiddleOfAWriteLeavesTheOldContent) {
  const std::string oldValue(200'000, 'o');
  const std::string newValue(200'000, 'n');
  {
    FileKeyValueStore s(dir_);
    s.setString("v", oldValue);
  }
  const std::string before = readAll(file());
  int midWrite[2], never[2];
  ASSERT_EQ(::pipe(midWrite), 0);
  ASSERT_EQ(::pipe(never), 0);
  pid_t writer = spawn([&] {
    FileKeyValueStore s(dir_);
    FileKeyValueStore::setWriteObserverForTests([&](std::size_t done, std::size_t total) {
      if (done < total / 2) return;
      char c = 'm';
      (void)!::write(midWrite[1], &c, 1);
      char wait;
      (void)!::read(never[0], &wait, 1);  // parked here until killed
    });
    s.setString("v", newValue);
    return 0;
  });
  char c = 0;
  ASSERT_EQ(::read(midWrite[0], &c, 1), 1);
  ::kill(writer, SIGKILL);
  EXPECT_EQ(waitExit(writer), -SIGKILL);
  for (int fd : {midWrite[0], midWrite[1], never[0], never[1]}) ::close(fd);

  EXPECT_EQ(readAll(file()), before);
  FileKeyValueStore s(dir_);
  EXPECT_EQ(s.getString("v"), oldValue);
  EXPECT_EQ(log_->errorCount(), 0u);
  EXPECT_FALSE(std::filesystem::exists(file().string() + ".corrupt"));
  EXPECT_FALSE(std::filesystem::exists(file().string() + ".tmp")) << "the dead writer's temporary file is cleared";
}

TEST_F(StoreTest, WritersKilledAtArbitraryMomentsLeaveTheOldOrTheNewContent) {
  const std::string a(100'000, 'a');
  const std::string b(100'000, 'b');
  { FileKeyValueStore(dir_).setString("v", a); }
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    pid_t writer = spawn([&] {
      FileKeyValueStore s(dir_);
      for (int i = 0;; ++i) {
        s.setString("v", i % 2 ? a : b);
        char c = 'p';
        (void)!::write(progress[1], &c, 1);
      }
      return 0;
    });
    // Let the writer get through a varying number of saves, then kill it
    // wherever it happens to be.
    char c;
    for (int i = 0; i < round + 1; ++i) ASSERT_EQ(::read(progress[0], &c, 1), 1);
    ::kill(writer, SIGKILL);
    waitExit(writer);
    ::close(progress[0]);
    ::close(progress[1]);
    FileKeyValueStore s(dir_);
    std::string v = s.getString("v");
    EXPECT_TRUE(v == a || v == b) << "broken value of " << v.size() << " bytes";
    EXPECT_EQ(log_->errorCount(), 0u);
  }
}

TEST_F(StoreTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  const char* contents[] = {"", "{", "\x01\x02\xff garbage", "[]", R"({"values": 3})",
                            R"({"format":1,"values":{"a":{"int":"x"}}})", R"({"format":1,"values":{"a":{"int":1,"float":2}}})"};
  for (const char* text : contents) {
    SCOPED_TRACE(text);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::ofstream(file(), std::ios::binary) << text;
    log_->lines.clear();
    {
      FileKeyValueStore s(dir_);
      EXPECT_EQ(s.size(), 0u);
      EXPECT_EQ(log_->errorCount(), 1u);
      EXPECT_TRUE(log_->contains("not readable"));
      EXPECT_EQ(readAll(file().string() + ".corrupt"), text);
      EXPECT_FALSE(std::filesystem::exists(file()));
      s.setInt("fresh", 1);
    }
    EXPECT_EQ(FileKeyValueStore(dir_).getInt("fresh"), 1);
  }
}

TEST_F(StoreTest, ASecondProcessOnTheSameDataFolderIsRefusedUntilTheHolderDies) {
  auto tryOpen = [&] {
    return spawn([&] {
      try {
        FileKeyValueStore s(dir_);
        return 0;
      } catch (const StoreLockedError& e) {
        return std::string(e.what()).find(dir_.string()) != std::string::npos ? 10 : 11;
      }
    });
  };
  {
    FileKeyValueStore holder(dir_);
    EXPECT_EQ(waitExit(tryOpen()), 10) << "refused with a message naming the folder";
  }
  EXPECT_EQ(waitExit(tryOpen()), 0) << "free again once the holder closed";

  // A holder that dies without closing releases the folder too.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t holder = spawn([&] {
    FileKeyValueStore s(dir_);
    char c = 'r';
    (void)!::write(ready[1], &c, 1);
    ::pause();
    return 0;
  });
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_EQ(waitExit(tryOpen()), 10);
  EXPECT_THROW(FileKeyValueStore{dir_}, StoreLockedError);
  ::kill(holder, SIGKILL);
  waitExit(holder);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_NO_THROW(FileKeyValueStore{dir_});
}

TEST(StoreFolder, FollowsXdgDataHomeThenHome) {
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_DATA_HOME", "/x/data", 1);
  ::setenv("HOME", "/home/kid", 1);
  EXPECT_EQ(FileKeyValueStore::defaultDataDir(), std::filesystem::path("/x/data/bramblecove"));
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(FileKeyValueStore::defaultDataDir(), std::filesystem::path("/home/kid/.local/share/bramblecove"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(FileKeyValueStore::defaultDataDir(), std::filesystem::path("/home/kid/.local/share/bramblecove"));
  if (oldXdg.empty()) ::unsetenv("XDG_DATA_HOME");
  else ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
