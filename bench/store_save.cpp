// One change to a store of 20 keys, saved atomically, against the same bytes
// written by hand with the same durability (the floor) and without it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace {

// The process id and the name keep concurrent runs, and the benchmarks of one run, apart. Anything
// left at the same path is removed first, so each starts empty.
std::filesystem::path benchDir(const char* name) {
  auto d = std::filesystem::temp_directory_path() / ("bench-store-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

void fill(plat::KeyValueStore& s) {
  for (int i = 0; i < 10; ++i) s.setInt("int_key_" + std::to_string(i), i);
  for (int i = 0; i < 10; ++i) s.setString("affilate_last_show_time_" + std::to_string(i), "2026-12-23 10:00:00");
}

void BM_StoreSetAndSave(benchmark::State& state) {
  auto dir = benchDir("set");
  {
    plat::FileKeyValueStore s(dir);
    fill(s);
    int i = 0;
    // The value alternates 1, 0, 1, so each call is a real change. The first one also adds the
    // key, which fill() leaves out.
    for (auto _ : state) s.setInt("language_prefs", ++i & 1);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreSetAndSave);

void writeRename(const std::filesystem::path& dir, const std::string& bytes, bool sync) {
  // The temporary file sits in the target directory, so the rename stays within one file system
  // and replaces the old file in one step.
  auto tmp = dir / "f.tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  (void)!::write(fd, bytes.data(), bytes.size());
  // Flushed before the rename, so that after a crash the final name does not point at data that
  // never reached the disk.
  if (sync) ::fsync(fd);
  ::close(fd);
  ::rename(tmp.c_str(), (dir / "f").c_str());
  // The rename changes the directory, which needs a flush of its own to last.
  if (sync) {
    int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(d);
    ::close(d);
  }
}

// The same file content, written by hand.
std::string sampleBytes() {
  auto dir = benchDir("sample");
  std::string bytes;
  {
    plat::FileKeyValueStore s(dir);
    fill(s);
    s.setInt("language_prefs", 1);
  }
  FILE* f = std::fopen((dir / plat::FileKeyValueStore::kFileName).c_str(), "rb");
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  std::filesystem::remove_all(dir);
  return bytes;
}

void BM_WriteFsyncRenameByHand(benchmark::State& state) {
  auto dir = benchDir("hand");
  const std::string bytes = sampleBytes();
  for (auto _ : state) writeRename(dir, bytes, true);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteFsyncRenameByHand);

void BM_WriteRenameNoSync(benchmark::State& state) {
  auto dir = benchDir("nosync");
  const std::string bytes = sampleBytes();
  // The rename stays, so the gap to the synced run is the price of the two flushes.
  for (auto _ : state) writeRename(dir, bytes, false);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteRenameNoSync);

}  // namespace

BENCHMARK_MAIN();
