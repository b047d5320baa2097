/*
 * Checks the in-memory and the file-backed key-value store: typed values, saving, recovery from
 * damaged files, the lock on the data folder, and folders or disks that do not cooperate. Whatever
 * needs a process to die, to change user or to live with a limit runs in a child made by spawn;
 * the parent learns the result from waitExit or waits on a pipe for the right moment. StoreTest
 * gives each test its own folder and captures the log, so many tests also check how many errors
 * were reported.
 */
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

using namespace plat;

namespace {

// Binary mode keeps the bytes as they are, so two results can be compared exactly. A file that
// cannot be opened gives an empty string.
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
    // The folder is removed but not created, because the store has to make it. Tests that plant a
    // file first create it themselves.
    std::filesystem::remove_all(dir_);
    log_ = std::make_shared<CaptureLogSink>();
    Log::addSink(log_);
    // Many tests provoke errors on purpose; they go to the captured log and not to the terminal.
    Log::setTerminalEnabled(false);
  }
  ~StoreTest() override {
    // The observer is static and would otherwise stay set for the next test.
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
  // The child is a full copy of the test process. It must not return or throw into the test
  // framework, so exceptions become code 98, and _exit ends it without running the parent's exit
  // handlers or flushing its buffers a second time.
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
  // A signal is returned as a negative number, -9 for SIGKILL, so it cannot be confused with an
  // exit code, which lies between 0 and 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// The folder must exist, as the iterator throws otherwise.
std::vector<std::filesystem::path> corruptCopies(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) found.push_back(e.path());
  // Newest last: by the number that ends each name.
  auto number = [](const std::filesystem::path& p) {
    const std::string n = p.filename().string();
    // Compared as numbers, because as text a name ending in 10 would sort before one ending in 9.
    return std::stol(n.substr(n.rfind('-') + 1));
  };
  std::sort(found.begin(), found.end(), [&](auto& a, auto& b) { return number(a) < number(b); });
  return found;
}

TEST(MemoryStore, KeysHoldOneValueOfOneTypeAndReadDefaultsOtherwise) {
  MemoryKeyValueStore s;
  EXPECT_FALSE(s.hasKey("a"));
  // The default is only returned and not stored, so the key still has to be set below.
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
  // Deleting a key that does not exist must do nothing.
  s.deleteKey("never there");
  EXPECT_FALSE(s.hasKey("a"));
  EXPECT_TRUE(s.hasKey("f"));
  s.deleteAll();
  EXPECT_EQ(s.size(), 0u);
}

TEST_F(StoreTest, ValuesSurviveReopeningTheDataFolder) {
  {
    // The inner scope closes this store before the next one opens. Both in one scope would fail,
    // because an open store holds a lock on its folder.
    FileKeyValueStore s(dir_);
    s.setInt("language_prefs", 1);
    // The smallest int. It is written as a subtraction because 2147483648 does not fit an int, so
    // the minus sign would be applied to a wider type.
    s.setInt("negative", -2147483647 - 1);
    s.setFloat("volume", 0.1f);
    s.setString("affilate_last_show_time_ev1", "2026-12-23 10:00:00");
    s.setString("unicode", "한국어 \"quoted\"\n");
    s.setString("empty", "");
    // JSON has no number for NaN or infinity, so these two values need a form of their own in the
    // file to survive.
    s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.setFloat("inf", -std::numeric_limits<float>::infinity());
    s.setInt("deleted", 5);
    s.deleteKey("deleted");
  }
  FileKeyValueStore s(dir_);
  // Nine keys were set and one of them deleted again.
  EXPECT_EQ(s.size(), 8u);
  EXPECT_TRUE(std::isnan(s.getFloat("nan")));
  EXPECT_EQ(s.getFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(s.getInt("language_prefs"), 1);
  EXPECT_EQ(s.getInt("negative"), -2147483647 - 1);
  EXPECT_EQ(s.getFloat("volume"), 0.1f);  // exactly
  EXPECT_EQ(s.getString("affilate_last_show_time_ev1"), "2026-12-23 10:00:00");
  EXPECT_EQ(s.getString("unicode"), "한국어 \"quoted\"\n");
  // An empty string is a stored value and not the same as a missing key.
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
    // Left unsaved on purpose: leaving the scope has to write it, as the second store below finds
    // both values.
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
  // The first pipe tells the parent that the write is halfway. Nothing is ever written to the
  // second, and the child itself keeps the writing end open, so a read from it blocks instead of
  // returning at end of file.
  int midWrite[2], never[2];
  ASSERT_EQ(::pipe(midWrite), 0);
  ASSERT_EQ(::pipe(never), 0);
  pid_t writer = spawn([&] {
    FileKeyValueStore s(dir_);
    // Set inside the child, after the fork, so the parent's own store is not affected. Calls for
    // the first half return at once; the first one at or past the middle reports and then blocks.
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
  // Returns only once the writer is parked in the middle of its save, so the kill below always
  // hits a half-written state.
  ASSERT_EQ(::read(midWrite[0], &c, 1), 1);
  ::kill(writer, SIGKILL);
  EXPECT_EQ(waitExit(writer), -SIGKILL);
  for (int fd : {midWrite[0], midWrite[1], never[0], never[1]}) ::close(fd);

  // The old file is compared byte for byte before a new store opens, which shows that the
  // unfinished save had not touched it.
  EXPECT_EQ(readAll(file()), before);
  FileKeyValueStore s(dir_);
  EXPECT_EQ(s.getString("v"), oldValue);
  EXPECT_EQ(log_->errorCount(), 0u);
  EXPECT_TRUE(corruptCopies(dir_).empty());
  EXPECT_FALSE(std::filesystem::exists(file().string() + ".tmp")) << "the dead writer's temporary file is cleared";
}

TEST_F(StoreTest, WritersKilledAtArbitraryMomentsLeaveTheOldOrTheNewContent) {
  const std::string a(100'000, 'a');
  // Both values have the same length, so a mixture of the two can be recognised only by its
  // content, not by its size.
  const std::string b(100'000, 'b');
  { FileKeyValueStore(dir_).setString("v", a); }
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    pid_t writer = spawn([&] {
      FileKeyValueStore s(dir_);
      for (int i = 0;; ++i) {
        // Starts with b because a is already in the file; each save therefore changes the content.
        s.setString("v", i % 2 ? a : b);
        // One byte for each finished save. The parent waits for one byte in the first round and
        // for eight in the last.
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
    // The kill only sends the signal. Waiting for the process to end ensures that its lock is gone
    // before this process opens the folder.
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
  // An empty file, cut-off JSON, bytes that are not text, a list at the top level, and values that
  // is not an object. The first two are what an interrupted write could leave behind.
  const char* contents[] = {"", "{", "\x01\x02\xff garbage", "[]", R"({"values": 3})"};
  std::filesystem::create_directories(dir_);
  int round = 0;
  for (const char* text : contents) {
    SCOPED_TRACE(text);
    std::ofstream(file(), std::ios::binary) << text;
    // The captured log spans the whole test, so it is emptied to make the expected count of one
    // hold for each round.
    log_->lines.clear();
    {
      FileKeyValueStore s(dir_);
      EXPECT_EQ(s.size(), 0u);
      EXPECT_EQ(log_->errorCount(), 1u);
      EXPECT_TRUE(log_->contains("not readable"));
      auto copies = corruptCopies(dir_);
      ASSERT_FALSE(copies.empty());
      // The five rounds expect 1, 2, 3, 3 and 3 copies.
      EXPECT_EQ(copies.size(), std::min(++round, 3)) << "earlier copies are kept, the newest three";
      EXPECT_EQ(readAll(copies.back()), text) << "the newest copy has the highest number";
      // The damaged file was moved and not copied, which leaves its name free for the next save.
      EXPECT_FALSE(std::filesystem::exists(file()));
      s.setInt("fresh", 1);
    }
    EXPECT_EQ(FileKeyValueStore(dir_).getInt("fresh"), 1);
  }
}

TEST_F(StoreTest, AnUnreadableEntryCostsOnlyItself) {
  std::filesystem::create_directories(dir_);
  // Entry a holds text under int, and b holds two types at once. Both are dropped, while consent
  // and language_prefs load as usual.
  const std::string text =
      R"({"format":1,"values":{"consent":{"int":1},"a":{"int":"x"},"b":{"int":1,"float":2},"language_prefs":{"int":0}}})";
  std::ofstream(file(), std::ios::binary) << text;
  FileKeyValueStore s(dir_);
  EXPECT_EQ(s.size(), 2u);
  EXPECT_EQ(s.getInt("consent"), 1);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(s.getInt("language_prefs", -1), 0);
  EXPECT_EQ(log_->errorCount(), 1u);
  EXPECT_TRUE(log_->contains("\"a\", \"b\"")) << "the line names the entries";
  auto copies = corruptCopies(dir_);
  ASSERT_EQ(copies.size(), 1u);
  // The copy holds the complete original text, so the values of the dropped entries can still be
  // recovered from it.
  EXPECT_EQ(readAll(copies[0]), text);
}

TEST_F(StoreTest, ASecondProcessOnTheSameDataFolderIsRefusedUntilTheHolderDies) {
  // Tries to open the folder from another process and reports through the exit code: 0 for opened,
  // 10 for refused with the folder's name in the message, 11 for refused without it.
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
  // The holder writes a byte once its store is open. Without that wait, tryOpen could get to the
  // folder first and succeed. The holder then sleeps in pause until it is killed, so its
  // destructor never runs.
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
  // The refusal also holds for a second store in this process, not just for a child.
  EXPECT_THROW(FileKeyValueStore{dir_}, StoreLockedError);
  ::kill(holder, SIGKILL);
  // Waits until the process is really gone, because its lock is released only then and the next
  // open would race with it.
  waitExit(holder);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_NO_THROW(FileKeyValueStore{dir_});
}

TEST(StoreFolder, FollowsXdgDataHomeThenHome) {
  // The environment belongs to the whole process, so the old values are kept and put back at the
  // end for later tests. An absolute XDG_DATA_HOME wins, a relative one is ignored in favour of
  // HOME, and with neither set the path is empty, which the constructor refuses.
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_DATA_HOME", "/x/data", 1);
  ::setenv("HOME", "/home/kid", 1);
  EXPECT_EQ(FileKeyValueStore::defaultDataDir(), std::filesystem::path("/x/data/bramblecove"));
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(FileKeyValueStore::defaultDataDir(), std::filesystem::path("/home/kid/.local/share/bramblecove"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(FileKeyValueStore::defaultDataDir(), std::filesystem::path("/home/kid/.local/share/bramblecove"));
  ::unsetenv("HOME");
  EXPECT_EQ(FileKeyValueStore::defaultDataDir(), std::filesystem::path()) << "no shared fallback such as /tmp";
  EXPECT_THROW(FileKeyValueStore{std::filesystem::path()}, std::runtime_error);
  // An empty string stands here for a variable that was not set, so it is removed again.
  if (oldXdg.empty()) ::unsetenv("XDG_DATA_HOME");
  else ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  ::setenv("HOME", oldHome.c_str(), 1);
}

// ---------------------------------------------------------------- hostile folders and full disks

constexpr uid_t kOtherUser = 65534;

// Runs fn in a child process as an ordinary user: as root, as the other user
// (so file modes bind, as they do for a parent's account). Returns its exit code.
template <class Fn>
int asOrdinaryUser(Fn fn) {
  return waitExit(spawn([&] {
    // The order is fixed: groups first, then the group id, then the user id, because after setuid
    // the process no longer has the right to change the other two. Code 97 marks a failed switch,
    // apart from the codes that fn returns.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0))
      return 97;
    return fn();
  }));
}

void chownTree(const std::filesystem::path& dir, uid_t uid) {
  // Only root can give files away. For any other user this does nothing, and the files stay with
  // the account that runs the tests.
  if (::geteuid() != 0) return;
  ASSERT_EQ(::chown(dir.c_str(), uid, uid), 0);
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    ASSERT_EQ(::lchown(e.path().c_str(), uid, uid), 0);
}

TEST_F(StoreTest, ANewDataFolderIsPrivateWhateverTheUmask) {
  // With a umask of 0 nothing is masked out, so the modes seen below are exactly those the store
  // asked for.
  mode_t old = ::umask(0);
  {
    FileKeyValueStore s(dir_ / "deeper");
    s.setInt("a", 1);
  }
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat((dir_ / "deeper").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((dir_ / "deeper" / "prefs.json").c_str(), &st), 0);
  // The file only has to deny group and others. A mode of 0600 passes, while 0640 would leave
  // 0040.
  EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST_F(StoreTest, AFolderOfAnotherUserIsRefused) {
  // Planted with a consent that would skip the consent screen.
  std::filesystem::create_directories(dir_);
  std::ofstream(file()) << R"({"format":1,"values":{"consent":{"int":1}}})";
  // As root the test can hand its own folder to another user. Otherwise it uses the filesystem
  // root, which normally belongs to root and thus to somebody else.
  const std::filesystem::path foreign = ::geteuid() == 0 ? dir_ : std::filesystem::path("/");
  if (::geteuid() == 0) chownTree(dir_, kOtherUser);
  try {
    FileKeyValueStore s(foreign);
    ADD_FAILURE() << "a folder of another user was used";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("belongs to another user"), std::string::npos) << e.what();
  }
}

TEST_F(StoreTest, ALinkPlantedAsTheTemporaryFileIsNeverFollowed) {
  const std::filesystem::path victim = dir_.string() + "-victim";
  std::ofstream(victim) << "someone else's file";
  {
    FileKeyValueStore s(dir_);
    s.setInt("language_prefs", 1);
    // Planted while the store is open, because opening clears a leftover temporary file and would
    // remove the link before a save could meet it. The next setInt saves right away and must
    // replace the link, not write through it.
    std::filesystem::create_symlink(victim, file().string() + ".tmp");
    s.setInt("language_prefs", 0);
  }
  EXPECT_EQ(readAll(victim), "someone else's file");
  EXPECT_EQ(FileKeyValueStore(dir_).getInt("language_prefs", -1), 0);
  EXPECT_EQ(log_->errorCount(), 0u);
  // The victim lies beside the test folder, not in it, so the fixture's cleanup would miss it.
  std::filesystem::remove(victim);
}

TEST_F(StoreTest, AFullDiskKeepsTheLastSavedFileAndTheSettingsInMemory) {
  {
    FileKeyValueStore s(dir_);
    s.setInt("language_prefs", 1);
  }
  const std::string before = readAll(file());
  // A file-size limit below the next save stands in for a full disk; the
  // limit and the ignored signal stay in the child.
  EXPECT_EQ(waitExit(spawn([&] {
              ::signal(SIGXFSZ, SIG_IGN);
              // The limit is eight bytes above the current file, while each string below adds
              // 4096, so the saves must fail. With SIGXFSZ ignored, an oversized write returns an
              // error instead of ending the process.
              rlimit lim{static_cast<rlim_t>(before.size() + 8), static_cast<rlim_t>(before.size() + 8)};
              if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return 96;
              // A sink of its own, so the count starts at zero. Two saves fail, yet the message
              // may appear only once.
              auto log = std::make_shared<CaptureLogSink>();
              Log::addSink(log);
              {
                FileKeyValueStore s(dir_);
                s.setString("big", std::string(4096, 'b'));
                s.setString("big2", std::string(4096, 'c'));
                if (s.getString("big").size() != 4096) return 10;  // kept in memory
                if (log->count("cannot save the key-value store") != 1) return 11;  // said once
              }  // the closing save fails too, and logs without a crash
              return 0;
            })),
            0);
  EXPECT_EQ(readAll(file()), before);
  // The failed save must also remove its partly written temporary file.
  EXPECT_FALSE(std::filesystem::exists(file().string() + ".tmp"));
  EXPECT_EQ(FileKeyValueStore(dir_).getInt("language_prefs", -1), 1);
}

TEST_F(StoreTest, AReadOnlyFolderOrFileKeepsItsSettings) {
  {
    FileKeyValueStore s(dir_);
    s.setInt("consent", 1);
    s.setInt("language_prefs", 0);
  }
  const std::string before = readAll(file());
  // The child runs as the other user when the tests run as root, and the store refuses folders it
  // does not own, so the files have to belong to that user first.
  chownTree(dir_, kOtherUser);
  struct Case {
    const char* what;
    mode_t dirMode, fileMode;
    int consentSeen;  // what the app reads for the consent
  } cases[] = {
      {"read-only folder", 0500, 0600, 1},
      {"unreadable file", 0700, 0000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(::chmod(file().c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), c.dirMode), 0);
    EXPECT_EQ(asOrdinaryUser([&] {
                FileKeyValueStore s(dir_);
                if (s.getInt("consent") != c.consentSeen) return 10;
                s.setInt("language_prefs", 1);  // held in memory, the file stays
                if (s.getInt("language_prefs") != 1) return 11;
                return 0;
              }),
              0);
    // Full access is restored before the comparison, because a file with mode 0000 could not be
    // read by an ordinary user running the tests.
    ASSERT_EQ(::chmod(dir_.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(file().c_str(), 0600), 0);
    EXPECT_EQ(readAll(file()), before) << "not reset, not moved aside";
    EXPECT_TRUE(corruptCopies(dir_).empty());
  }
  chownTree(dir_, ::geteuid());
}

}  // namespace
